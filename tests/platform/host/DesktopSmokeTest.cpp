// One real window under Xvfb: the desktop host opens, runs a few frames,
// writes a screenshot through the same path as the headless host, and the
// window itself shows the stage letterboxed. Events pushed into SDL's queue
// check the pointer (mouse and touch as one, through the letterbox),
// minimising and hiding as deactivate and their return as activate (focus
// alone changes nothing), F11 and Alt+Enter toggling full screen, and closing
// as exiting.
#include "HostTestApp.h"
#include "support/Xvfb.h"

#include "platform/device/AppLifecycle.h"
#include "platform/display/Stage.h"
#include "platform/host/DesktopHost.h"
#include "platform/render/PngIO.h"

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

/** What the app in the window pushes into SDL's queue at the end of a frame (read in the next frame). */
void pushEvents(int frame, uint32_t window)
{
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    auto button = [&](Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        push(e);
    };
    auto finger = [&](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = window;
        push(e);
    };
    auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = what;
        push(e);
    };
    auto key = [&](SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        push(e);
    };
    switch (frame) {
    case 2: // a mouse click in the middle of the window: the middle of the stage
        button(SDL_MOUSEBUTTONDOWN, 0, 300, 300);
        button(SDL_MOUSEBUTTONUP, 0, 300, 300);
        break;
    case 4: // a touch a quarter down; the mouse event SDL would make from it is ignored
        button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 300, 150);
        finger(SDL_FINGERDOWN, 0.5f, 0.25f);
        finger(SDL_FINGERUP, 0.5f, 0.25f);
        button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 300, 150);
        break;
    case 6: // another window takes the focus: the game plays on
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
    case 7: windowEvent(SDL_WINDOWEVENT_MINIMIZED); break;
    case 8:
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case 9: // hidden and shown again before the host looks: nothing reaches the game
        windowEvent(SDL_WINDOWEVENT_HIDDEN);
        windowEvent(SDL_WINDOWEVENT_SHOWN);
        break;
    case 10: windowEvent(SDL_WINDOWEVENT_HIDDEN); break;
    case 11: windowEvent(SDL_WINDOWEVENT_SHOWN); break;
    case 12: key(SDLK_F11, KMOD_NONE); break;
    case 13: key(SDLK_RETURN, KMOD_LALT); break;
    case 14: key(SDLK_RETURN, KMOD_NONE); break; // Enter alone is no toggle
    case 15: windowEvent(SDL_WINDOWEVENT_CLOSE); break;
    default: break;
    }
}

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
    std::string xvfb = testsupport::findXvfb();
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    testsupport::Xvfb server;
    ASSERT_TRUE(server.start(xvfb, "800x800x24")) << "Xvfb did not start within 10 s";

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
            o.maxFrames = 30; // the pushed close ends it after frame 15
            o.audio = false;
            o.screenshots = {{3, frameShot}};
            o.windowShotFrame = 5;
            o.windowShotFile = windowShot;
            o.storeDir = dir.string();
            DesktopHost host(std::move(o));
            std::ofstream log(dir / "log.txt");
            int frame = 0;
            code = host.run(HostTestApp::factory([&](HostTestApp& app, HostContext& h) {
                auto bg = addBox(app, "bg", 0, 0, 640, 960, 0x00ff00);
                addBox(app, "corner", 0, 0, 64, 96, 0x0000ff);
                bg->addEventListener(EventType::CLICK, [&](Event& e) {
                    auto& m = static_cast<MouseEvent&>(e);
                    log << frame + 1 << " click " << m.stageX() << " " << m.stageY() << "\n";
                });
                h.lifecycle.addListener(LifecycleEvent::Activate, [&] { log << frame << " activate\n"; });
                h.lifecycle.addListener(LifecycleEvent::Deactivate, [&] { log << frame << " deactivate\n"; });
                h.lifecycle.addListener(LifecycleEvent::Exiting, [&] { log << frame << " exiting\n"; });
                app.addEventListener(EventType::ENTER_FRAME, [&](Event&) {
                    if (frame >= 12 && frame <= 14) {
                        bool full = SDL_GetWindowFlags(SDL_GetWindowFromID(host.windowId())) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        log << frame << (full ? " full screen\n" : " windowed\n");
                    }
                    pushEvents(++frame, host.windowId());
                });
            }));
            log << "ended after " << frame << " frames\n";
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

    std::ifstream logFile(dir / "log.txt");
    std::stringstream got;
    got << logFile.rdbuf();
    EXPECT_EQ(got.str(),
              "0 activate\n"          // the launch
              "3 click 320 480\n"     // mouse: window (300, 300) through the letterbox
              "5 click 320 240\n"     // touch at (0.5, 0.25) of the window; the touch-made mouse press is ignored
              "7 deactivate\n"       // minimised
              "8 activate\n"         // restored
              "10 deactivate\n"      // hidden
              "11 activate\n"        // shown
              "12 full screen\n"     // F11
              "13 windowed\n"        // Alt+Enter
              "14 windowed\n"        // Enter
              "15 exiting\n"
              "ended after 15 frames\n");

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
