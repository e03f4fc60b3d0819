// Every ad view against a loopback portal whose pages answer with an error
// status under a title that reads like an ad: each is a failed load, never a
// page. A redirect that ends in a 2xx reply still loads.
#include "AdFixture.h"

#include "support/AdPortal.h"

namespace {

const char* const kPages[] = {"/ad/omu/omu_fotter.php", "/ad/omu/omu_600_500.php", "/app_cm/300x250_disp_ver2.php",
                              "/prof/index.php"};

struct PortalErrorPages : AdFixture {
    testsupport::AdPortal portal;
    std::vector<std::string> calls;
    Ad* footer = nullptr;
    InterAdMC* inter = nullptr;

    /** A manager on the loopback portal with the desktop's real web views, every view made. */
    void makeAll()
    {
        AdEnvironment e = env();
        e.makeWebView = {}; // the HTTP web view, on the fixture's client
        ads = std::make_unique<AdManager>(main.get(), portal.host(), 100, "omu", "1.2.0", e);
        ads->setOwnViewCallbacks({[this] { calls.push_back("ok"); }, [this] { calls.push_back("ng"); },
                                  [this](int) { calls.push_back("stop"); }, [this](int) { calls.push_back("wall"); }});
        ads->useInterAdMC();
        ads->useJishaZengamen();
        ads->useJishaWall(s_lib->createSymbol("JishaHikei"), s_lib->createSymbol("JishaCloseBtn"),
                          s_lib->createSymbol("JishaTitle"));
        footer = ads->addFotter();
        inter = ads->interAdMC();
    }
    bool loadingShown(Appjisha& wall) { return wall.clip()->child("loading")->visible(); }
};

} // namespace

TEST_F(PortalErrorPages, AnErrorStatusUnderAnInnocentTitleIsAFailedLoadForEveryView)
{
    struct Case { int status; bool redirected; };
    const Case cases[] = {{500, false}, {404, false}, {503, false}, {500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "status " << c.status << (c.redirected ? " after a redirect" : ""));
        for (const char* page : kPages) {
            portal.setTitle(page, "霞野の祠 おすすめ");
            portal.setStatus(page, c.status);
            portal.setRedirect(page, c.redirected);
        }
        calls.clear();
        makeAll();
        footer->_start();
        pump();

        // The frames: the footer and the interstitial's slot were asked for and both failed.
        EXPECT_GE(portal.count(c.redirected ? "/moved/ad/omu/omu_fotter.php" : "/ad/omu/omu_fotter.php"), 1);
        EXPECT_TRUE(footer->failed());
        EXPECT_FALSE(footer->shown());
        EXPECT_FALSE(ads->sinsaCheck()) << "the layouts without ads stay";
        EXPECT_TRUE(inter->ad1()->failed());
        EXPECT_FALSE(ads->_start_interAdMC());
        EXPECT_FALSE(ads->_is_disp_interAdMC());
        inter->setHouchiOn(true);
        frames(4400, inter->clip());
        EXPECT_FALSE(ads->_is_disp_interAdMC()) << "no idle interstitial either";

        // The own full-screen ad: its preload failed, so opening it shows nothing and gives the frames back.
        Zengamen& zen = *ads->jishaZengamen();
        EXPECT_EQ(zen.stat, 9);
        ads->_start_jishaZengamen();
        EXPECT_FALSE(ads->_is_disp_jishaZengamen());
        EXPECT_FALSE(zen.adZengamen().view()->attached());
        EXPECT_EQ(calls, (std::vector<std::string>{"ng", "ng"})) << "the failed preload, then the opening that showed nothing";

        // The app wall loads at its opening, fails and stays open with its loading sign, no page attached.
        Appjisha& wall = *ads->jishaWall();
        ads->_start_jishaWall();
        pump();
        EXPECT_GE(portal.count(c.redirected ? "/moved/prof/index.php" : "/prof/index.php"), 1);
        EXPECT_EQ(wall.stat, 9);
        EXPECT_TRUE(ads->_is_disp_jishaWall());
        EXPECT_FALSE(wall.adZengamen().view()->attached());
        EXPECT_TRUE(loadingShown(wall));
        ads.reset();
    }
}

TEST_F(PortalErrorPages, ARedirectEndingInAPageStillLoadsEveryView)
{
    for (const char* page : kPages)
        portal.setRedirect(page);
    makeAll();
    footer->_start();
    pump();
    EXPECT_GE(portal.count("/moved/ad/omu/omu_fotter.php"), 1);
    EXPECT_TRUE(footer->is_conmplete());
    EXPECT_TRUE(footer->shown());
    EXPECT_TRUE(ads->sinsaCheck());
    EXPECT_TRUE(inter->ad1()->is_conmplete());
    EXPECT_TRUE(ads->_start_interAdMC());
    ads->_stop_interAdMC();

    ads->_start_jishaZengamen();
    EXPECT_EQ(ads->jishaZengamen()->stat, 2);
    EXPECT_TRUE(ads->jishaZengamen()->adZengamen().view()->attached());
    ads->_stop_jishaZengamen();

    Appjisha& wall = *ads->jishaWall();
    ads->_start_jishaWall();
    pump();
    EXPECT_EQ(wall.stat, 2);
    EXPECT_TRUE(wall.adZengamen().view()->attached());
    EXPECT_FALSE(loadingShown(wall));
}
