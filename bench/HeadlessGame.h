#pragma once
// The real game from the real art in the headless host, on a save folder of
// its own under the system's temporary folder (made fresh, removed after), for
// the benchmarks that reach a frame as a player reaches it.
#include "game/frame/Main.h"
#include "game/frame/SceneController.h"
#include "platform/display/MovieClip.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostAssets.h"
#include "platform/symbols/SymbolLibrary.h"

#include <filesystem>
#include <memory>
#include <string>

struct HeadlessGame {
    std::filesystem::path storeDir;
    std::shared_ptr<plat::SymbolLibrary> symbols;
    std::unique_ptr<plat::HeadlessHost> host;
    Main* main = nullptr;

    /** Starts the game; storeName names its save folder. */
    explicit HeadlessGame(const std::string& storeName) : storeDir(std::filesystem::temp_directory_path() / storeName)
    {
        std::filesystem::remove_all(storeDir);
        plat::HostAssets assets =
            plat::loadHostAssets(std::filesystem::path(WELL_SOURCE_DIR) / "assets", &Main::registerSymbols, false);
        symbols = assets.symbols;
        plat::HeadlessOptions o;
        o.assets = std::move(assets);
        o.device = plat::DeviceProfile::preset("Linux-640x960");
        o.storeDir = storeDir.string();
        host = std::make_unique<plat::HeadlessHost>(std::move(o));
        host->start([this] {
            plat::Ref<Main> m = Main::create();
            main = m.get();
            return plat::Ref<plat::DisplayObject>(m);
        });
    }
    ~HeadlessGame()
    {
        host.reset();
        std::filesystem::remove_all(storeDir);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    SceneController& scenes() { return *main->sceneController; }
    /** A scene change is under way, or none has finished yet. */
    bool changing() { return !scenes().isStarted() || scenes().curtain()->parent(); }
    /** Frames until done() holds, at most max; whether it holds. */
    template <class F> bool run(F done, int max = 600)
    {
        for (int i = 0; i < max && !done(); ++i)
            host->runFrames(1);
        return done();
    }
    bool finishChange(int max = 600) { return run([this] { return !changing(); }, max); }
    /** A tap at the object's origin, and the frame that takes it. */
    void tapAt(plat::DisplayObject* o)
    {
        plat::Point p = o->localToGlobal({0, 0});
        host->tap(p.x, p.y);
        host->runFrames(1);
    }
};
