// The maker's own full-screen ad and app wall.
#include "AdFixture.h"

namespace {

// Records the manager's callbacks in order. Those for a failure or a close also call
// _adActiveAll(), because the manager leaves bringing the frames back to its owner; "ok" does not,
// as the ad is covering them then.
struct OwnViews : AdFixture {
    Ad* footer = nullptr;
    std::vector<std::string> calls;
    void SetUp() override
    {
        AdFixture::SetUp();
        make();
        ads->setOwnViewCallbacks({[this] { calls.push_back("ok"); },
                                  [this] {
                                      calls.push_back("ng");
                                      ads->_adActiveAll();
                                  },
                                  [this](int f) {
                                      calls.push_back("stop " + std::to_string(f));
                                      ads->_adActiveAll();
                                  },
                                  [this](int f) {
                                      calls.push_back("wall " + std::to_string(f));
                                      ads->_adActiveAll();
                                  }});
        // The full-screen ad starts its preload here, after the callbacks are in place. The wall
        // loads nothing until it is opened.
        ads->useJishaZengamen();
        ads->useJishaWall(s_lib->createSymbol("JishaHikei"), s_lib->createSymbol("JishaCloseBtn"),
                          s_lib->createSymbol("JishaTitle"));
        footer = ads->addFotter();
        // The footer is accepted and started, so each test can tell by it whether the ordinary
        // frames are hidden.
        fake(footer->view()).finishLoad("Ad");
        footer->_start();
    }
    Zengamen& zen() { return *ads->jishaZengamen(); }
    Appjisha& wall() { return *ads->jishaWall(); }
    plat::FakeWebView& zenView() { return fake(zen().adZengamen().view()); }
    plat::FakeWebView& wallView() { return fake(wall().adZengamen().view()); }
    bool visible(plat::MovieClip* clip, const char* child) { return clip->child(child)->visible(); }
};

} // namespace

TEST_F(OwnViews, APreloadedFullScreenAdShowsAtOnceAndItsCloseButtonBringsTheFramesBack)
{
    EXPECT_EQ(zenView().loads.size(), 1u) << "preloaded at start-up, unseen";
    // The clip is kept far to the left while closed, and its web view is detached, as it would
    // otherwise lie over the game.
    EXPECT_EQ(zen().clip()->x(), -3000);
    zenView().finishLoad("Ad");
    EXPECT_FALSE(zenView().attached());
    EXPECT_DOUBLE_EQ(zen().clip()->child("mememe")->alpha(), 0.6);

    // With the page already accepted, one call goes straight to stat 2, and "ok" is reported
    // without a loading phase.
    ads->_start_jishaZengamen();
    EXPECT_EQ(ads->zengamenCnt, 1);
    EXPECT_EQ(zen().stat, 2);
    EXPECT_TRUE(ads->_is_disp_jishaZengamen());
    EXPECT_TRUE(visible(zen().clip(), "haikei")) << "with its frame art";
    EXPECT_FALSE(visible(zen().clip(), "loading"));
    EXPECT_TRUE(zenView().attached());
    EXPECT_EQ(zenView().viewport(), (plat::Rect{80, 283, 480, 400}));
    EXPECT_FALSE(footer->shown());
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});

    // The close button is inside the frame art, so it can be tapped only while that art is
    // visible.
    tapAt(zen().clip()->child("haikei.close_btn")->localToGlobal({0, 0}));
    EXPECT_FALSE(ads->_is_disp_jishaZengamen());
    EXPECT_FALSE(zenView().attached());
    EXPECT_EQ(zen().clip()->x(), -3000);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "stop 0"}));
    EXPECT_TRUE(footer->shown());
}

TEST_F(OwnViews, WithoutAPageInThreeSecondsTheFullScreenAdGoesAndTriesAgainNextTime)
{
    // A failed preload is final for this manager, so it cannot be used to test the time-out.
    zenView().failLoad("slow network"); // the preload failed...
    EXPECT_EQ(zen().stat, 9);
    // ...so start over with a view whose preload is still on its way.
    ads = nullptr;
    views.clear();
    calls.clear();
    // Runs the whole set-up again on the same stage, clock and timers. The old manager is dropped
    // first and the view list is emptied, so the helpers find only new views.
    SetUp();
    // The preload is still pending, so the opening shows the loading sign at x 0 and starts the
    // wait of 3 seconds.
    ads->_start_jishaZengamen();
    EXPECT_TRUE(visible(zen().clip(), "loading"));
    EXPECT_FALSE(visible(zen().clip(), "haikei"));
    EXPECT_EQ(zen().clip()->x(), 0);
    seconds(2);
    EXPECT_TRUE(calls.empty());
    seconds(1);
    EXPECT_EQ(calls, std::vector<std::string>{"ng"}) << "3 seconds";
    EXPECT_EQ(zen().clip()->x(), -3000);
    // A time-out resets the state to 0, unlike a failed page, which sets 9 and stays that way.
    EXPECT_EQ(zen().stat, 0) << "a later opening tries again";
    EXPECT_TRUE(footer->shown());
    size_t loads = zenView().loads.size();
    // The reopening asks for the page again instead of waiting for the load that was too slow.
    ads->_start_jishaZengamen();
    EXPECT_EQ(zenView().loads.size(), loads + 1);
    zenView().finishLoad("Ad");
    EXPECT_EQ(zen().stat, 2);
    // Well past the 3 seconds, to prove that the accepted page ended the wait.
    seconds(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"ng", "ok"})) << "no time-out after the page came";
}

TEST_F(OwnViews, ErrorPagesAreNeverShownAndAFailedAdGivesTheFramesBack)
{
    for (const char* title : {"404 Not Found", "Not Found", "ページが見つかりません", ""}) {
        ads = nullptr;
        views.clear();
        calls.clear();
        SetUp();
        // The page is turned down while still unseen. Opening it afterwards must answer "ng" at
        // once, or the frames would stay hidden behind an ad that never comes.
        zenView().finishLoad(title);
        EXPECT_EQ(zen().stat, 9) << title;
        ads->_start_jishaZengamen();
        EXPECT_FALSE(ads->_is_disp_jishaZengamen()) << title;
        EXPECT_FALSE(zenView().attached()) << title;
        EXPECT_EQ(zen().clip()->x(), -3000) << title;
        EXPECT_TRUE(footer->shown()) << title << ": the frames are not left hidden";
        EXPECT_EQ(calls.back(), "ng") << title;
    }
    // Goes on with the manager of the last round. The wall treats a bad page differently: it is
    // not taken away but keeps its loading sign, since the player opened it and has its close
    // button.
    ads->_start_jishaWall();
    wallView().finishLoad("Not Found");
    EXPECT_EQ(wall().stat, 9);
    EXPECT_FALSE(wallView().attached()) << "the wall shows no error page either";
    EXPECT_TRUE(visible(wall().clip(), "loading")) << "it stays open for the player to close";
}

TEST_F(OwnViews, TheWallOpensWithItsLoadingSignAndClosesByItsButton)
{
    EXPECT_TRUE(wallView().loads.empty());
    ads->_start_jishaWall();
    EXPECT_TRUE(ads->_is_disp_jishaWall());
    EXPECT_EQ(wall().clip()->x(), 0);
    EXPECT_TRUE(visible(wall().clip(), "loading"));
    EXPECT_FALSE(footer->shown());
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(wallView().loads.size(), 1u);
    // rfind() with start 0 can match only at the beginning, so this asks whether the address
    // starts with the wall's own page.
    EXPECT_EQ(wallView().loads[0].rfind(wall().adUrl() + "&xram=", 0), 0u);
    wallView().finishLoad("おすすめ");
    EXPECT_FALSE(visible(wall().clip(), "loading"));
    EXPECT_TRUE(wallView().attached());
    EXPECT_EQ(wallView().viewport(), (plat::Rect{10, 90, 620, 840}));

    // A link in the page opens the system browser; one through the ad network stays inside.
    EXPECT_FALSE(wallView().clickLink("https://store.example/app"));
    EXPECT_EQ(browser.opened, std::vector<std::string>{"https://store.example/app"});
    EXPECT_TRUE(wallView().clickLink("https://x.adnet.example.test/click"));

    // The two own views are never up together. Opening the wall reported nothing, so its close
    // comes first in the record, before whatever the full-screen ad adds.
    ads->_start_jishaZengamen();
    EXPECT_FALSE(ads->_is_disp_jishaWall()) << "the full-screen ad closes the wall";
    EXPECT_EQ(calls.front(), "wall 0");
    ads->_stop_jishaZengamen();

    // The page accepted at the first opening is kept over the close, so the load count stays at 1
    // and no loading sign appears.
    ads->_start_jishaWall();
    EXPECT_EQ(wallView().loads.size(), 1u) << "reopened: its accepted page shows at once";
    EXPECT_FALSE(visible(wall().clip(), "loading"));
    EXPECT_TRUE(wallView().attached());
    // The button's origin is its top-left corner, so the tap goes 40 units inward to land on it.
    tapAt(wall().clip()->child("close_btn")->localToGlobal({40, 40}));
    EXPECT_FALSE(ads->_is_disp_jishaWall());
    EXPECT_EQ(wall().clip()->x(), -3000);
    EXPECT_FALSE(wallView().attached());
    EXPECT_TRUE(footer->shown());
}
