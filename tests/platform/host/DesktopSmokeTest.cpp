// One real window under Xvfb: the desktop host opens, runs a few frames,
// writes a screenshot through the same path as the headless host, and the
// window itself shows the stage letterboxed.
#include "HostTestApp.h"

#include "platform/host/DesktopHost.h"
#include "platform/render/PngIO.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat;
namespace fs = std::filesystem;

namespace {

std::string findXvfb()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string d = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        fs::path p = fs::path(d.empty() ? "." : d) / "Xvfb";
        if (access(p.c_str(), X_OK) == 0)
            return p.string();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

/** An Xvfb on a display number it picks itself (-displayfd), stopped by pid when done. */
class Xvfb {
public:
    bool start(const std::string& binary)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 1);
            dup2(devnull, 2);
            std::string fd = std::to_string(fds[1]);
            execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x800x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return false;
        }
        // The display number arrives as a line once the server is ready.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&p, 1, 10'000) > 0) {
            char buf[16];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, size_t(n));
        }
        close(fds[0]);
        if (number.empty() || number.find('\n') == std::string::npos)
            return false;
        m_display = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

uint32_t pngPixel(const fs::path& file, int x, int y, int* w, int* h)
{
    cairo_surface_t* s = png::read(file.string());
    *w = cairo_image_surface_get_width(s);
    *h = cairo_image_surface_get_height(s);
    cairo_surface_flush(s);
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    uint32_t p = row[x] & 0xffffff;
    cairo_surface_destroy(s);
    return p;
}

} // namespace

TEST(DesktopSmoke, WindowShowsTheStageLetterboxed)
{
    std::string xvfb = findXvfb();
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    Xvfb server;
    ASSERT_TRUE(server.start(xvfb)) << "Xvfb did not start within 10 s";

    fs::path dir = fs::temp_directory_path() / ("well-desktop-smoke-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path frameShot = dir / "frame.png", windowShot = dir / "window.png";

    // The window runs in a child process: SDL and X keep process-wide state that
    // the rest of the suite must not inherit, and the child ends with _exit.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30); // never hang the suite
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        int code = 1;
        try {
            DesktopOptions o;
            o.windowWidth = 600;
            o.windowHeight = 600; // wider than the stage: bars left and right
            o.maxFrames = 6;
            o.audio = false;
            o.screenshots = {{3, frameShot}};
            o.windowShotFrame = 5;
            o.windowShotFile = windowShot;
            o.storeDir = dir.string();
            DesktopHost host(std::move(o));
            code = host.run(HostTestApp::factory([](HostTestApp& app, HostContext&) {
                addBox(app, "bg", 0, 0, 640, 960, 0x00ff00);
                addBox(app, "corner", 0, 0, 64, 96, 0x0000ff);
            }));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "desktop host: %s\n", e.what());
            code = 2;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the window process was killed (signal " << WTERMSIG(status) << ")";
    ASSERT_EQ(WEXITSTATUS(status), 0);

    int w = 0, h = 0;
    ASSERT_TRUE(fs::exists(frameShot));
    EXPECT_EQ(pngPixel(frameShot, 320, 480, &w, &h), 0x00ff00u);
    EXPECT_EQ(pngPixel(frameShot, 10, 10, &w, &h), 0x0000ffu);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 960); // a 600 x 600 window is wider than the stage: it keeps 960

    // Show all: 960 units into 600 pixels is a scale of 0.625, so the 400-pixel stage sits between bars of 100.
    ASSERT_TRUE(fs::exists(windowShot));
    EXPECT_EQ(pngPixel(windowShot, 300, 300, &w, &h), 0x00ff00u);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(pngPixel(windowShot, 50, 300, &w, &h), 0x000000u);  // left bar
    EXPECT_EQ(pngPixel(windowShot, 550, 300, &w, &h), 0x000000u); // right bar
    EXPECT_EQ(pngPixel(windowShot, 110, 10, &w, &h), 0x0000ffu);  // the stage's top-left corner, scaled
    fs::remove_all(dir);
}
