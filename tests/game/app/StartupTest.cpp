// Launches of the whole game: the first-run keys, the install beacon, the
// start screen behind its own gate and the title after it.
#include "GameRun.h"

#include "support/LoopbackServer.h"

#include "game/frame/StartScene.h"
#include "game/scenes/TitleScene.h"
#include "game/services/ads/AdManager.h"
#include "game/services/notify/MyDB.h"
#include "platform/display/Stage.h"
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A store directory of its own for one test, removed at the end. Process id and clock value
// together keep test processes running side by side out of each other's files.
struct TempStoreDir {
    fs::path path = fs::temp_directory_path() / ("well-app-test-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    TempStoreDir() { fs::create_directories(path); }
    ~TempStoreDir() { fs::remove_all(path); }
    // Opens the store by the same name as the game does, so a test can prepare the data before a
    // launch or read what a launch left on disk.
    std::unique_ptr<plat::PersistentStore> open() const { return plat::StoreDirectory(path.string()).open("omu"); }
};

/** Frames until the beacon's reply has been stored (the loopback answers within milliseconds). */
bool waitForInstall(GameRun& g)
{
    // The reply comes from another thread in real time, while frames here run as fast as they can.
    // The 1 ms sleep gives it up to about two seconds.
    for (int i = 0; i < 2000; ++i) {
        if (g.main().so->getInt("install") == 1)
            return true;
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

// Three launches share one store directory and one server. The first is answered with an error,
// the second with success, and the third must send nothing. The blocks matter: each game is
// destroyed before the store is opened again.
TEST(Launch, FirstRunKeysTriggersBeaconAndTheWayToTheTitle)
{
    // The server's handler runs on another thread, so the counter and the status are atomic, and
    // the query string is guarded by the mutex.
    std::atomic<int> beacons{0};
    std::atomic<int> status{500};
    std::string query;
    std::mutex m;
    // Declared after the variables its handler captures, so it is destroyed before them and no
    // late request can touch a dead one.
    testsupport::LoopbackServer server([&](httplib::Server& s) {
        s.Get("/install/omu_install.php", [&](const httplib::Request& req, httplib::Response& res) {
            ++beacons;
            {
                std::lock_guard<std::mutex> lock(m);
                query = req.get_param_value("os") + "|" + req.get_param_value("ram");
            }
            // Read anew for each request, so the test can turn failure into success later without
            // restarting the server.
            res.status = status;
            // No kept-alive connection for the server to wait on when it stops.
            res.set_header("Connection", "close");
            res.set_content("ok", "text/plain");
        });
    });
    TempStoreDir dir;
    GameRunOptions o;
    // The port is taken from the running server, so the domain can be set only once the server is
    // up.
    o.settings.domain = "127.0.0.1:" + std::to_string(server.port());
    o.storeDir = dir.path.string();

    {
        GameRun g(o);
                Main& main = g.main();
        EXPECT_EQ(main.so->getInt("ini"), 1);
        // The default of -1 tells a key that was written as 0 from one that is missing.
        for (const char* key : {"op", "ed", "review", "pushNg"})
            EXPECT_EQ(main.so->getInt(key, -1), 0) << key << " is written";
        EXPECT_EQ(main.so->getInt("install"), 0);
        InterAdMC* inter = main.adManager->interAdMC();
        EXPECT_FALSE(inter->getSceneChangeOn());
        EXPECT_FALSE(inter->getHouchiOn());
        EXPECT_FALSE(inter->getChudanFukkiOn());
        EXPECT_EQ(g.notifier().cancelCount, 1) << "the launch's activation only cancels";
        EXPECT_EQ(main.chudanFlg, 0);

        // The first change waits for 2 frames within 0.1 s: the curtain shuts on frame 10, where the window restarts.
        EXPECT_TRUE(g.runUntil([&] { return g.started("StartScene"); }, 40));
        EXPECT_EQ(g.host().frame(), 10);
        // 48 frames of the start screen, then the title, in a change that is not counted for the interstitial.
        EXPECT_TRUE(g.runUntil([&] { return g.scenes().currentClass() == "TitleScene"; }, 100));
        EXPECT_EQ(g.host().frame(), 10 + 48);
        EXPECT_TRUE(g.finishChange());
        EXPECT_EQ(g.scenesOnDisplay().size(), 1u);
        EXPECT_NE(dynamic_cast<TitleScene*>(g.scenesOnDisplay()[0]), nullptr);
        EXPECT_EQ(inter->sceneChangeCnt(), 0);
        EXPECT_FALSE(main.adManager->_is_disp_interAdMC());

        // The server failed: nothing stored, so the next launch sends the beacon again.
        for (int i = 0; i < 200 && beacons == 0; ++i) {
            // Runs until the request has reached the server. The five frames after the loop give
            // the game time to handle the failed reply before the store is checked.
            g.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        g.frames(5);
                EXPECT_EQ(beacons, 1);
        EXPECT_EQ(main.so->getInt("install"), 0);
        // The lock is held to the end of the block, since the handler's thread writes the same
        // string.
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(query.substr(0, 2), "2|") << "platform code 2 off iOS";
        int ram = std::stoi(query.substr(2));
        EXPECT_TRUE(ram >= 1 && ram <= 99999) << ram;
    }
    {
        // The first run's keys reached the disk.
        auto so = dir.open();
        // Read through a newly opened store, so the values come from the files and not from the
        // memory of the game just closed.
        EXPECT_EQ(so->getInt("ini"), 1);
        EXPECT_TRUE(so->has("pushNg"));
        // Progress made since: the stored op switches the triggers on at the next start.
        so->set("op", 1);
        // Flushed so that the next launch finds op set to 1 on disk.
        so->flush();
    }
        status = 200;
    {
        GameRun g(o);
                EXPECT_TRUE(waitForInstall(g));
                // The count runs on across launches: the failed request of the first and the
                // answered one of this launch.
                EXPECT_EQ(beacons, 2);
        InterAdMC* inter = g.main().adManager->interAdMC();
        EXPECT_TRUE(inter->getSceneChangeOn() && inter->getHouchiOn() && inter->getChudanFukkiOn());
        EXPECT_EQ(g.main().so->getInt("op"), 1) << "a later start keeps op";
        EXPECT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
        EXPECT_EQ(inter->sceneChangeCnt(), 0) << "the start screen's change is never counted";
    }
    {
        GameRun g(o);
        // Thirty frames give a beacon sent by mistake time to go out before the count is compared.
        g.frames(30);
        EXPECT_EQ(beacons, 2) << "answered once: never sent again";
        EXPECT_EQ(g.main().so->getInt("install"), 1);
    }
}

TEST(Launch, WithoutAPortalHostNothingGoesOut)
{
    // The default options carry no domain, so no address is built and the install flag stays 0.
    GameRun g;
    EXPECT_TRUE(g.main().domain.empty());
    EXPECT_EQ(g.main().myDB->lastUrl(), "");
    EXPECT_EQ(g.main().so->getInt("install"), 0);
}

TEST(Launch, PushNgIsWrittenAgainAtEveryStart)
{
    TempStoreDir dir;
    {
        auto so = dir.open();
        // With ini already set this is not a first run, so the stored pushNg has to survive the
        // start instead of being reset to 0.
        so->set("ini", 1);
        so->set("pushNg", 1);
        so->flush();
    }
    GameRunOptions o;
    o.storeDir = dir.path.string();
    GameRun g(o);
    EXPECT_EQ(g.main().pushNg(), 1);
    EXPECT_EQ(g.main().so->getInt("pushNg"), 1);
    g.main().setPushNg(7);
    EXPECT_EQ(g.main().pushNg(), 1) << "clamped to 0..1";
    g.main().setPushNg(-2);
    // The game is still running, so a second opening of the store sees the 0 only if setPushNg
    // wrote it out at once. The -2 was clamped to 0.
    EXPECT_EQ(dir.open()->getInt("pushNg", -1), 0) << "stored and flushed";
}

TEST(Launch, TallScreenAdaptsTheDisplayAndSetsTheStage)
{
    GameRunOptions o;
    o.device = "Linux"; // 1080 x 1920
    GameRun g(o);
    // The stage width of 640 scaled to a 1080 x 1920 screen gives 640 * 1920 / 1080 = 1137.8, cut
    // down to 1137. The stage itself keeps its height of 960.
    EXPECT_EQ(g.main().displaynHeight, 1137);
    EXPECT_EQ(g.main().displayWidth, 640);
    EXPECT_EQ(g.host().stage().stageHeight(), 960);
    EXPECT_EQ(g.host().core().frame().height(), 1137) << "the host shows the margins around the stage";
    EXPECT_EQ(g.main().fps, 24);
    EXPECT_EQ(g.host().stage().quality(), "low");
    EXPECT_TRUE(g.host().stage().keepAwake());
}

TEST(Launch, ASecondApplicationObjectStopsAfterItsFieldSetUp)
{
    GameRun g;
    MainSetup setup;
    setup.settings = Settings{};
    plat::Ref<Main> second = Main::create(setup);
    // The second object gets the host's context while the first is running. Its store is set up,
    // but the start ends before pro and the scene controller are made, and getInstance still
    // returns the first.
    second->start(g.host().context());
    EXPECT_EQ(Main::getInstance(), &g.main());
    EXPECT_TRUE(second->so != nullptr);
    EXPECT_EQ(second->pro, nullptr);
    EXPECT_EQ(second->sceneController, nullptr);
}
