#pragma once
// The whole game in the headless host over a store folder that outlives it,
// with the shipped art (loaded once a test run), sounds and content: one
// launch of the app as a player starts it, for the end-to-end tests.
#include "game/frame/Main.h"
#include "game/frame/SceneController.h"
#include "platform/host/HeadlessHost.h"

#include <functional>
#include <memory>
#include <string>

class GameLaunch {
public:
    /** Starts the game on storeDir (kept after the launch ends). */
    explicit GameLaunch(const std::string& storeDir, uint64_t seed = 1, int64_t wallClockMs = 1'800'000'000'000);
    ~GameLaunch();

    Main& main() const { return *m_main; }
    SceneController& scenes() const { return *m_main->sceneController; }
    plat::HeadlessHost& host() { return *m_host; }
    const plat::HostAssets& assets() const;

    void frames(int n) { m_host->runFrames(n); }
    /** Runs frames until pred holds (checked after each frame); false after max frames. */
    bool runUntil(const std::function<bool()>& pred, int max = 2000);
    /** The display object at a path from the stage ("root.TitleScene.start_btn"); null when there is none. */
    plat::DisplayObject* find(const std::string& path) const;
    /** Whether the object at path is on the stage, shown all the way up and not off to the side. */
    bool shown(const std::string& path) const;
    /** Waits until path is shown, then taps its centre and runs one frame; false when it never shows. */
    bool tapWhenShown(const std::string& path, int max = 2000);
    /** The app goes to the background and is closed, as the system ends it. */
    void quit();

private:
    std::unique_ptr<plat::HeadlessHost> m_host;
    Main* m_main = nullptr;
};
