// The game in a real desktop window under Xvfb: focus loss suspends it (the
// frames stop), focus return resumes it, closing the window exits with 0.
#include "game/frame/Main.h"
#include "game/frame/SceneController.h"
#include "platform/device/LocalNotifier.h"
#include "platform/display/Stage.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostAssets.h"
#include "platform/store/PersistentStore.h"
#include "platform/timer/Timer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/** An Xvfb on a display number it picks itself, stopped by its pid when done. */
class Xvfb {
public:
    bool start()
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return false;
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
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1000x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (m_pid > 0 && number.find('\n') == std::string::npos && poll(&p, 1, 10'000) > 0) {
            char buf[16];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos)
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

void pushWindowEvent(uint32_t window, Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    SDL_PushEvent(&e);
}

} // namespace

TEST(Window, FocusLossSuspendsFocusReturnResumesClosingExits)
{
    Xvfb server;
    if (!server.start())
        GTEST_SKIP() << "no Xvfb to open a window on";
    fs::path dir = fs::temp_directory_path() / ("well-window-test-" + std::to_string(getpid()));
    fs::create_directories(dir);

    // SDL and X keep process-wide state the rest of the suite must not inherit.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60); // never hang the suite
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        int code = 2;
        try {
            plat::DesktopOptions o;
            o.windowWidth = 320;
            o.windowHeight = 480;
            o.maxFrames = 2000;
            o.audio = false;
            o.storeDir = dir.string();
            o.assets = plat::loadHostAssets(std::string(WELL_SOURCE_DIR) + "/assets", &Main::registerSymbols, false);
            plat::DesktopHost host(std::move(o));
            std::ofstream log(dir / "log.txt");
            enum { Playing, Away, Back, Closing } phase = Playing;
            code = host.run([&] {
                MainSetup setup;
                setup.settings = Settings{};
                setup.notifier = std::make_shared<plat::RecordingNotifier>();
                plat::Ref<Main> m = Main::create(setup);
                m->addEventListener(plat::EventType::ENTER_FRAME, [&, main = m.get()](plat::Event&) {
                    SceneController& sc = *main->sceneController;
                    plat::Stage& stage = main->host().stage;
                    if (phase == Playing && sc.isStarted() && sc.currentClass() == "TitleScene") {
                        phase = Away;
                        log << "title\n";
                        pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_FOCUS_LOST);
                        // Timers are served while no frame runs.
                        plat::Timer::after(400, [&, main] {
                            log << "away rate " << main->host().stage.frameRate() << " chudan " << main->chudanFlg << "\n";
                            phase = Back;
                            pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_FOCUS_GAINED);
                        });
                    } else if (phase == Away) {
                        log << "a frame ran while away\n";
                    } else if (phase == Back) {
                        log << "back rate " << stage.frameRate() << " chudan " << main->chudanFlg << " " << sc.currentClass() << "\n";
                        phase = Closing;
                        pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_CLOSE);
                    }
                });
                return plat::Ref<plat::DisplayObject>(m);
            });
            log << "exit " << code << "\n";
        } catch (const std::exception& e) {
            std::fprintf(stderr, "window: %s\n", e.what());
            code = 3;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the window process was killed (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream logFile(dir / "log.txt");
    std::stringstream got;
    got << logFile.rdbuf();
    EXPECT_EQ(got.str(), "title\n"
                         "away rate 0 chudan 1\n"
                         "back rate 24 chudan 0 TitleScene\n"
                         "exit 0\n");
    auto so = plat::StoreDirectory(dir.string()).open("omu");
    EXPECT_GT(so->getInt("lastAppData"), 0) << "the exit stored the time";
    fs::remove_all(dir);
}
