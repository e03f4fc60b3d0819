#pragma once
// The host in a desktop window (SDL2): resizable, the stage shown whole and
// letterboxed ("show all") at any window size or full screen (F11 or
// Alt+Enter toggles it); frames paced against absolute deadlines at the
// stage's frame rate; mouse and touch as one pointer; minimising or hiding the
// window as deactivate (a phone app sent to the background) and its return as
// activate, while focus moving to another window changes nothing; closing the
// window as exiting. It needs a display: SDL's invisible video drivers
// (offscreen, dummy) are refused unless SDL_VIDEODRIVER asks for one.
//
// The stage is 640 x H with H adapted to the window's proportions when the
// window opens (max(960, 640 * height / width)); later resizes rescale that
// stage, since the game lays itself out once for its display size.
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostAssets.h"
#include "platform/host/HostCore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

struct DesktopOptions {
    /** 0: the device profile's proportions, fitted to the screen. */
    int windowWidth = 0;
    int windowHeight = 0;
    std::string title = "霞野の祠";
    /** 0: until the window closes or the app exits (smoke tests give a count). */
    int64_t maxFrames = 0;
    /** Rendered frames written as PNG after their frame, as the headless host does. */
    std::vector<ScreenshotRequest> screenshots;
    /** The window's own pixels (letterbox included) read back after the presentation of this frame; 0: none. */
    int64_t windowShotFrame = 0;
    std::filesystem::path windowShotFile;
    /** Empty: the user's data directory. */
    std::string storeDir;
    HostAssets assets;
    /** false: a silent fake device (tests, or no sound card). */
    bool audio = true;
    std::optional<DeviceProfile> device;
};

/** There is no display to open the window on (the message says so and names --headless). */
struct NoDisplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/** Whether SDL's video driver `name` shows nothing on screen (offscreen, dummy). */
bool isInvisibleVideoDriver(const std::string& name);

/** A window point to stage units under show-all scaling of a 640 x stageHeight stage (bars outside give points off the stage). */
Point letterboxToStage(double windowX, double windowY, int windowWidth, int windowHeight, int stageHeight);

class DesktopHost {
public:
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /** Opens the window, runs the application until it ends; the exit code. Throws NoDisplayError without a display, std::runtime_error when SDL cannot open a window. */
    int run(const AppFactory& make);

    /** Valid inside run() (after the window opened). */
    HostCore* core() { return m_core.get(); }
    /** SDL's id of the window (0 before it opened), for tests that push events to it. */
    uint32_t windowId() const;

private:
    struct Sdl;
    void openWindow();
    void handleEvents();
    void present(bool rendered);
    void setActive(bool active);
    void toggleFullScreen();
    void applyKeepAwake();
    void writeWindowShot();

    DesktopOptions m_options;
    std::unique_ptr<Sdl> m_sdl;
    std::unique_ptr<HostCore> m_core;
    int m_stageHeight = 960;
    bool m_active = false;
    bool m_minimised = false;       // as the window events last said
    bool m_hidden = false;
    bool m_closing = false;
    bool m_pressed = false;         // the mouse button or the first finger is down
    int64_t m_finger = -1;          // the finger that is the pointer
    bool m_needPresent = true;
    bool m_keepAwake = false;
    int64_t m_frame = 0;
};

} // namespace plat
