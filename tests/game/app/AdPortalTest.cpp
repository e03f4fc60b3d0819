// The ads in the whole game against a loopback portal: the frames, the
// interstitial at a counted change, the full-screen ad; nothing at all
// without a portal host; error pages keep the layouts without ads; a portal
// that never answers never holds a frame.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/frame/Base_pop.h"
#include "game/scenes/GameScene.h"
#include "game/services/ads/AdManager.h"
#include "game/services/ads/JishaDriver.h"
#include "game/services/share/Review_yudo_pop.h"
#include "platform/device/WebView.h"
#include "platform/host/HostCore.h"
#include "platform/net/HttpClient.h"
#include "support/AdPortal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>

namespace {

GameRunOptions portalAt(const std::string& host)
{
    GameRunOptions o;
    o.settings.domain = host;
    return o;
}

/** Where a run leaves its pictures for a person to look at (WELL_AD_SHOTS), or nowhere. */
void shot(GameRun& g, const char* name)
{
    if (const char* dir = std::getenv("WELL_AD_SHOTS"))
        g.host().core().writeScreenshot(std::string(dir) + "/" + name);
}

} // namespace

TEST(AdPortal, WithoutAPortalHostNoRequestIsMadeAndNoViewShows)
{
    GameRun g;
    bool quiet = true;
    ASSERT_TRUE(g.runUntil([&] {
        quiet = quiet && g.host().context().http.inFlight() == 0 && plat::WebView::attachedViews().empty();
        return g.started("TitleScene");
    }));
    g.main().ad_fotter->_start();
    g.main().adManager->_start_jishaZengamen();
    g.frames(100);
    EXPECT_TRUE(quiet);
    EXPECT_EQ(g.host().context().http.inFlight(), 0u);
    EXPECT_TRUE(plat::WebView::attachedViews().empty());
    EXPECT_FALSE(g.main().adManager->sinsaCheck()) << "the layouts without ads";
    EXPECT_FALSE(g.main().adManager->_is_disp_jishaZengamen());
}

TEST(AdPortal, FramesTheInterstitialAtTheTenthChangeAndTheFullScreenAd)
{
    testsupport::AdPortal portal;
    portal.setTitle("/ad/omu/omu_600_500.php", "井戸の広告");
    GameRun g(portalAt(portal.host()));
    std::vector<std::string> log;
    g.registerLogScene("GameScene", &log);
    g.registerLogScene("MapScene", &log);
    Main& main = g.main();
    AdManager& ads = *main.adManager;
    ASSERT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }));

    // The title opens the full-screen ad; its page was preloaded at start-up.
    ASSERT_TRUE(g.waitUntil([&] { return ads.jishaZengamen()->adZengamen().accepted(); }));
    ads._start_jishaZengamen();
    EXPECT_EQ(ads.jishaZengamen()->stat, 2);
    g.frames(2);
    shot(g, "ads-fullscreen.png");
    g.host().tap("root.Zengamen.haikei.close_btn");
    g.frames(1);
    EXPECT_FALSE(ads._is_disp_jishaZengamen());

    // A scene starts the footer; the frames' pages come from the portal.
    main.adManager->interAdMC()->setSceneChangeOn(true);
    g.scenes().toScene("GameScene");
    ASSERT_TRUE(g.finishChange());
    main.ad_fotter->_start();
    ASSERT_TRUE(g.waitUntil([&] { return main.ad_fotter->shown() && ads.interAdMC()->ad1()->is_conmplete(); }));
    EXPECT_TRUE(ads.sinsaCheck());
    g.frames(2);
    shot(g, "ads-footer.png");

    // Nine counted changes pass (the one to GameScene was the first); the tenth holds its curtain for the interstitial.
    EXPECT_EQ(ads.interAdMC()->sceneChangeCnt(), 1);
    for (int i = 0; i < 8; ++i) {
        g.scenes().toScene(i % 2 ? "GameScene" : "MapScene");
        ASSERT_TRUE(g.finishChange()) << i;
        EXPECT_FALSE(ads._is_disp_interAdMC()) << i;
    }
    g.scenes().toScene("GameScene");
    ASSERT_TRUE(g.runUntil([&] { return ads._is_disp_interAdMC(); }));
    g.frames(30);
    EXPECT_TRUE(g.scenes().isChanging()) << "the curtain stays shut while it shows";
    EXPECT_FALSE(g.scenes().isStarted());
    shot(g, "ads-interstitial.png");
    g.host().tap("root.InterAdMC.close_btn");
    ASSERT_TRUE(g.finishChange());
    EXPECT_TRUE(g.started("GameScene"));
    EXPECT_GE(portal.count("/ad/omu/omu_fotter.php"), 1);
    EXPECT_EQ(portal.count("/api_v1/ad_ng_list.php"), 1);
}

TEST(AdPortal, ErrorPagesUnderAnInnocentTitleKeepTheLayoutsWithoutAds)
{
    for (int status : {500, 404}) {
        SCOPED_TRACE(status);
        testsupport::AdPortal portal;
        for (const char* page : {"/ad/omu/omu_fotter.php", "/ad/omu/omu_600_500.php", "/ad/omu/omu_feed.php",
                                 "/ad/omu/omu_300_180.php", "/ad/omu/omu_icon.php", "/app_cm/300x250_disp_ver2.php"}) {
            portal.setTitle(page, "霞野の祠");
            portal.setStatus(page, status);
        }
        GameRun g(portalAt(portal.host()));
        Main& m = g.main();
        ASSERT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }));
        Savedata& save = *m.savedata;
        for (int order = 1; order <= 3; ++order) // story step 4: the well would invite a review with ads live
            save.addNewHistory(order);
        save.setMementoMainStoryPlayFlg(save.story_step()); // its story and the first talk were had: the well is free
        save.setFirstTalkFlg(1);
        save._save("test");
        m.ad_fotter->_start();
        ASSERT_TRUE(g.waitUntil([&] { return m.ad_fotter->failed() && m.adManager->interAdMC()->ad1()->failed(); }));
        EXPECT_FALSE(m.adManager->sinsaCheck());

        g.scenes().toScene("GameScene");
        ASSERT_TRUE(g.finishChange());
        auto* well = dynamic_cast<GameScene*>(g.scenes().currentScene());
        ASSERT_NE(well, nullptr);
        for (int i = 0; i < 40 && well->busy; ++i) { // the unlock cards of the deliveries
            for (const char* name : {"story_pop", "order_story_pop", "talk_pop", "unlock_pop", "break_pop"})
                if (auto* p = well->findChild<Base_pop>(name); p && p->startFlg == 1)
                    p->_stop();
            g.frames(2);
        }
        ASSERT_FALSE(well->busy);
        g.frames(2);
        EXPECT_TRUE(well->child("kanbanMC._moji")->visible()) << "the signboard's text, not the wide ad";
        EXPECT_FALSE(m.ad_wide->started());
        for (const auto& child : well->children())
            EXPECT_EQ(dynamic_cast<Review_yudo_pop*>(child.get()), nullptr) << "no review invitation";
        for (const auto& ad : m.adManager->adArr())
            EXPECT_FALSE(ad->shown());
    }
}

TEST(AdPortal, APortalThatNeverAnswersNeverHoldsAFrame)
{
    std::atomic<bool> done{false};
    testsupport::LoopbackServer hanging([&done](httplib::Server& s) {
        s.Get(R"(/(ad|app_cm|prof|api_v1|install)/.*)", [&done](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 2000 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
    });
    GameRun g(portalAt("127.0.0.1:" + std::to_string(hanging.port())));
    auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }));
    g.main().ad_fotter->_start();
    g.frames(200);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10)) << "frames ran while every request hung";
    EXPECT_GT(g.host().context().http.inFlight(), 0u) << "the requests are still out";
    EXPECT_FALSE(g.main().adManager->sinsaCheck());
    done = true;
}
