// The game in a real desktop window under Xvfb: focus moving to another window
// changes nothing, minimising suspends it (the frames stop), restoring resumes
// it, closing the window exits with 0.
#include "game/frame/Main.h"
#include "support/Xvfb.h"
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

// Takes a real SDL window through focus loss, minimise, restore and close, and checks from a log
// how the game behaved at each step. The test forks: the child runs the game and pushes the window
// events to itself, while the parent waits and then reads the log and the store the child left on
// disk. A frame listener moves the phases forward, except while minimised, when a timer does it.
// Each phase is set before its event is pushed, so the next callback already knows which step it
// is in.
void pushWindowEvent(uint32_t window, Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    SDL_PushEvent(&e);
}

} // namespace

TEST(Window, FocusLossPlaysOnMinimiseSuspendsRestoreResumesClosingExits)
{
    testsupport::Xvfb server;
    if (!server.start(testsupport::findXvfb(), "800x1000x24"))
        GTEST_SKIP() << "no Xvfb to open a window on";
    // Made before the fork, so parent and child share one path; the process id keeps it apart from
    // a run going on at the same time.
    fs::path dir = fs::temp_directory_path() / ("well-window-test-" + std::to_string(getpid()));
    fs::create_directories(dir);

    // SDL and X keep process-wide state the rest of the suite must not inherit.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60); // never hang the suite
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // The exit code tells the parent how the child ended: the value run returned, or 3 after a
        // caught exception.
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
            enum { Playing, Unfocused, Away, Back, Closing } phase = Playing;
            code = host.run([&] {
                MainSetup setup;
                setup.settings = Settings{};
                setup.notifier = std::make_shared<plat::RecordingNotifier>();
                plat::Ref<Main> m = Main::create(setup);
                // The listener captures a plain pointer, since a Ref kept in the object's own
                // listener would make the object hold itself.
                m->addEventListener(plat::EventType::ENTER_FRAME, [&, main = m.get()](plat::Event&) {
                    SceneController& sc = *main->sceneController;
                    plat::Stage& stage = main->host().stage;
                    if (phase == Playing && sc.isStarted() && sc.currentClass() == "TitleScene") {
                        phase = Unfocused;
                        log << "title\n";
                        pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_FOCUS_LOST);
                    } else if (phase == Unfocused) {
                        log << "unfocused rate " << stage.frameRate() << " chudan " << main->chudanFlg << "\n";
                        // Set before the push, so any frame that runs before the timer fires
                        // writes a line the expected log does not have.
                        phase = Away;
                        pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_MINIMIZED);
                        // Timers are served while no frame runs.
                        plat::Timer::after(400, [&, main] {
                            log << "away rate " << main->host().stage.frameRate() << " chudan " << main->chudanFlg << "\n";
                            // The frame listener cannot take this step, as no frames run; with
                            // Back set first, the first frame after the restore writes the next
                            // line.
                            phase = Back;
                            pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_RESTORED);
                        });
                    } else if (phase == Away) {
                        log << "a frame ran while away\n";
                    } else if (phase == Back) {
                        log << "back rate " << stage.frameRate() << " chudan " << main->chudanFlg << " " << sc.currentClass() << "\n";
                        // No branch matches Closing, so frames that still run before the window
                        // closes add nothing to the log.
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
        // Ends the child without the exit handlers and static destructors copied from the test
        // process. The log stream lives inside the try block, so it is already closed and written
        // out here.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal, such as the 60 second alarm, has no exit code, so this must hold
    // before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status)) << "the window process was killed (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream logFile(dir / "log.txt");
    std::stringstream got;
    got << logFile.rdbuf();
    // The whole text is compared, so a missing, repeated or extra step fails just as a wrong value
    // does. Losing focus leaves rate 24 and chudan 0; minimising gives 0 and 1.
    EXPECT_EQ(got.str(), "title\n"
                         "unfocused rate 24 chudan 0\n"
                         "away rate 0 chudan 1\n"
                         "back rate 24 chudan 0 TitleScene\n"
                         "exit 0\n");
    // Opened only after the child has ended, so it reads what was stored on disk; the directory
    // must stay until then.
    auto so = plat::StoreDirectory(dir.string()).open("omu");
    EXPECT_GT(so->getInt("lastAppData"), 0) << "the exit stored the time";
    fs::remove_all(dir);
}
