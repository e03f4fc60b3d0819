/*
 * Plays the game in a headless host with random input and records what goes wrong. The main loop
 * makes at most one input choice and runs one frame per turn, then checks that the player still
 * has something to do. Each restart builds a new host on the same store folder, while the wall
 * clock, the random generator and the counters carry on in the run object. The saved game is
 * checked only while no host is alive. Problems are collected in the report, so the run goes on
 * after them.
 */
#include "Monkey.h"

#include "StageQueries.h"
#include "StoreCheck.h"

#include "game/frame/Base_pop.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SceneController.h"
#include "platform/core/Error.h"
#include "platform/device/LocalNotifier.h"
#include "platform/device/PushRegistrar.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

#include <algorithm>
#include <random>
#include <set>
#include <unistd.h>

namespace {

using soak::shownOnStage;

namespace fs = std::filesystem;

constexpr int64_t kStartWallMs = 1'800'000'000'000;


class Run {
public:
    Run(const MonkeyOptions& o, MonkeyReport& r) : m_opt(o), m_report(r), m_rng(o.seed)
    {
        fs::path assets = o.assets.empty() ? fs::path(WELL_SOURCE_DIR) / "assets" : o.assets;
        // Loaded once here, because launch() passes the same assets to every new host.
        m_assets = plat::loadHostAssets(assets, &Main::registerSymbols, false);
        if (o.storeDir.empty()) {
            m_storeDir = fs::temp_directory_path() / ("well-monkey-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(o.seed));
            // A folder left by an earlier process with the same id and seed would otherwise be
            // continued as this run's saved game.
            fs::remove_all(m_storeDir);
            m_ownsStore = true;
        } else {
            m_storeDir = o.storeDir;
        }
        fs::create_directories(m_storeDir);
    }
    ~Run()
    {
        // The host must go before its store folder is deleted. The error_code form of remove_all
        // below keeps a failed delete from throwing out of the destructor.
        m_host.reset();
        if (m_ownsStore) {
            std::error_code ec;
            fs::remove_all(m_storeDir, ec);
        }
    }

    void go()
    {
        launch();
        while (m_report.frames < m_opt.frames) {
            if (!m_host || m_host->ended()) {
                restart("the game ended itself");
                continue;
            }
            try {
                act();
                m_host->runFrames(1);
            } catch (const std::exception& e) {
                // The frame that threw is not counted: the loop starts again with a new host and
                // the same frame number.
                fail(std::string("exception: ") + e.what());
                restart("after an exception");
                continue;
            }
            ++m_report.frames;
            // Integer division makes this 41 ms a frame. The sum matters at the next launch(),
            // which starts the new host's clock from it.
            m_wallMs += 1000 / 24;
            watchWayOn();
            if (m_opt.log && m_report.frames % 100'000 == 0)
                m_opt.log("frames " + std::to_string(m_report.frames) + ", restarts " +
                          std::to_string(m_report.restarts) + ", failures " + std::to_string(m_report.failures.size()));
        }
        m_host.reset();
        checkStore("at the end");
        m_report.scenes.assign(m_scenes.begin(), m_scenes.end());
    }

private:
    void launch()
    {
        plat::HeadlessOptions o;
        o.assets = m_assets;
        // Each start gets its own seed, still derived from the run's: with seed 7, the start after
        // two restarts uses 9.
        o.seed = m_opt.seed + static_cast<uint64_t>(m_report.restarts);
        o.wallClockMs = m_wallMs;
        o.storeDir = m_storeDir.string();
        o.device = plat::DeviceProfile::preset("Linux-640x960");
        m_host = std::make_unique<plat::HeadlessHost>(std::move(o));
        m_main = nullptr;
        MainSetup setup;
        setup.settings = Settings{}; // no portal, no push host: nothing leaves the machine
        setup.notifier = std::make_shared<plat::RecordingNotifier>();
        setup.pushRegistrar = std::make_shared<plat::RecordingPushRegistrar>();
        m_host->start([this, setup] {
            plat::Ref<Main> m = Main::create(setup);
            m_main = m.get();
            return plat::Ref<plat::DisplayObject>(m);
        });
        // A slide cut off by the restart must not go on, since the new host never received its
        // press. The count of frames without a way on starts afresh too.
        m_slide = 0;
        m_noWayFrames = 0;
    }

    void restart(const std::string& why)
    {
        ++m_report.restarts;
        if (m_host && !m_host->ended()) {
            // These notices run game code, which may throw again, above all when an exception
            // caused the restart. Such a throw is recorded and the restart still goes ahead.
            try {
                m_host->notify(plat::LifecycleEvent::Deactivate);
                m_host->notify(plat::LifecycleEvent::Exiting);
            } catch (const std::exception& e) {
                fail(std::string("exception while exiting: ") + e.what());
            }
        }
        m_host.reset();
        checkStore("after a restart (" + why + ")");
        launch();
    }

    void checkStore(const std::string& when)
    {
        for (const std::string& p : checkSavedGame(m_storeDir.string()))
            fail("saved game " + when + ": " + p);
    }

    void fail(const std::string& what)
    {
        std::string scene = m_main && m_main->sceneController ? m_main->sceneController->currentClass() : "";
        m_report.failures.push_back("frame " + std::to_string(m_report.frames) + " (" + scene + "): " + what);
    }

    int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // Serves two callers: act() picks its targets from this list, and watchWayOn() takes a list
    // that isn't empty as a way on.
    std::vector<plat::DisplayObject*> tappable()
    {
        std::vector<plat::DisplayObject*> out;
        if (!m_main || !m_main->myClickManager)
            return out;
        plat::Stage& stage = m_host->stage();
        for (plat::DisplayObject* o : m_main->myClickManager->registeredObjects())
            if (shownOnStage(o, stage) && o->mouseEnabled())
                out.push_back(o);
        return out;
    }

    plat::Point centreOf(plat::DisplayObject* o)
    {
        // The bounds are in stage coordinates. The clamp keeps the point inside the 640 by 960
        // stage when the centre lies off it: a centre at x = -20 is tapped at x = 1.
        plat::Rect b = o->getBounds(&m_host->stage());
        double x = std::clamp(b.x + b.width / 2, 1.0, 639.0);
        double y = std::clamp(b.y + b.height / 2, 1.0, 959.0);
        return {x, y};
    }

    void act()
    {
        if (m_slide > 0) {
            // A slide goes on: move towards its end, release on the last step.
            double t = 1.0 - (m_slide - 1) / 6.0;
            // m_slide counts down from 6, so t runs from 1/6 to 1. A slide from x = 100 to x = 400
            // moves to 150, 200, 250, 300 and 350, and is released at 400.
            double x = m_slideFrom.x + (m_slideTo.x - m_slideFrom.x) * t;
            double y = m_slideFrom.y + (m_slideTo.y - m_slideFrom.y) * t;
            if (--m_slide == 0)
                m_host->release(x, y);
            else
                m_host->move(x, y);
            return;
        }
        if (roll(1, 4) != 1)
            return; // most frames the player only watches
        ++m_report.actions;
        // Shares out of 1000: 760 taps on a target, 100 taps anywhere, 120 slides, 12 suspensions,
        // 5 clock jumps and 3 restarts.
        int what = roll(1, 1000);
        if (what <= 760) {
            auto targets = tappable();
            // With no target a random point is tapped, which still reaches a performance that ends
            // by a tap anywhere.
            plat::Point p = targets.empty() ? plat::Point{double(roll(0, 639)), double(roll(0, 959))}
                                            : centreOf(targets[size_t(roll(0, int(targets.size()) - 1))]);
            m_host->tap(p.x, p.y);
            ++m_report.taps;
        } else if (what <= 860) {
            m_host->tap(roll(0, 639), roll(0, 959));
            ++m_report.taps;
        } else if (what <= 980) {
            auto targets = tappable();
            m_slideFrom = targets.empty() ? plat::Point{double(roll(0, 639)), double(roll(0, 959))}
                                          : centreOf(targets[size_t(roll(0, int(targets.size()) - 1))]);
            m_slideTo = {double(roll(0, 639)), double(roll(0, 959))};
            m_host->press(m_slideFrom.x, m_slideFrom.y);
            // The next six calls of act() only carry this slide on, so no other action falls
            // between press and release.
            m_slide = 6;
            ++m_report.slides;
        } else if (what <= 992) {
            // Away for a while: sometimes past the 900-second return to the title.
            int away = roll(1, 4) == 1 ? roll(900, 4000) : roll(1, 899);
            m_host->notify(plat::LifecycleEvent::Deactivate);
            // The host's clock and m_wallMs move by the same amount. Otherwise the next clock jump
            // or launch would take back the time spent away.
            m_host->clock().advance(int64_t(away) * 1000);
            m_wallMs += int64_t(away) * 1000;
            m_host->notify(plat::LifecycleEvent::Activate);
            ++m_report.suspensions;
        } else if (what <= 997) {
            // The wall clock jumps on (cooling times pass) or, rarely, back.
            int64_t jump = roll(1, 6) == 1 ? -int64_t(roll(1, 3600)) * 1000 : int64_t(roll(60, 6 * 3600)) * 1000;
            m_wallMs += jump;
            m_host->clock().setWallMs(m_wallMs);
            ++m_report.clockJumps;
        } else {
            // go() then runs this turn's frame on the new host.
            restart("exit and start again");
        }
    }

    /** A performance of the shared phenomenon player ends by itself or by a tap anywhere. */
    bool performing()
    {
        // Only direct children of Main count, and only a visible Base_pop with startFlg 1 and
        // "Except" in its name. Another open pop is no way on by itself.
        for (const auto& c : m_main->children())
            if (auto* pop = dynamic_cast<Base_pop*>(c.get()); pop && pop->startFlg == 1 && pop->visible() &&
                                                          pop->name().find("Except") != std::string::npos)
                return true;
        return false;
    }

    void watchWayOn()
    {
        if (!m_main || !m_main->sceneController)
            return;
        SceneController& sc = *m_main->sceneController;
        if (!sc.currentClass().empty())
            m_scenes.insert(sc.currentClass());
        bool way = sc.isChanging() || !sc.isStarted() || !tappable().empty() || performing();
        // A single frame with a way on clears the count, so only an unbroken stretch is reported.
        m_noWayFrames = way ? 0 : m_noWayFrames + 1;
        // Tested with == so that one stall gives one failure: with the default of 4320 frames it
        // is reported at the 4320th and not again until the count has been reset.
        if (m_noWayFrames == m_opt.stuckFrames)
            fail("no way on for " + std::to_string(m_opt.stuckFrames) + " frames");
    }

    const MonkeyOptions& m_opt;
    MonkeyReport& m_report;
    std::mt19937_64 m_rng;
    plat::HostAssets m_assets;
    fs::path m_storeDir;
    // Set only for the temporary folder made here; a folder named by the caller is never deleted.
    bool m_ownsStore = false;
    std::unique_ptr<plat::HeadlessHost> m_host;
    Main* m_main = nullptr;
    int64_t m_wallMs = kStartWallMs;
    int m_slide = 0;
    plat::Point m_slideFrom, m_slideTo;
    int64_t m_noWayFrames = 0;
    // A set, so each scene is listed once and the report comes out sorted by name.
    std::set<std::string> m_scenes;
};

} // namespace

MonkeyReport runMonkey(const MonkeyOptions& options)
{
    MonkeyReport report;
    // Run keeps references to both arguments, so the report has to be declared before it and
    // outlive it.
    Run run(options, report);
    run.go();
    return report;
}
