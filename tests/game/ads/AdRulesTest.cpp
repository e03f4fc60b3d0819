// The rules the ad views share, the page addresses and the geometry per device display.
#include "AdFixture.h"

#include "game/services/ads/AdRules.h"
#include "game/services/ads/JishaDriver.h"

// Titles are refused on text found inside them, not on a whole-title match. "x404" fails though
// 404 is not at its start, "Notebook" fails though it names no error, and the Japanese phrase
// fails with its halves swapped. An empty title is no ad either.
TEST(AdRules, TheTitleTest)
{
    struct Case { const char* title; bool ad; };
    const Case cases[] = {
        {"", false}, {"404", false}, {"x404", false}, {"Not Found", false}, {"Notebook", false},
        {"ページが見つかりません", false}, {"見つかりません ページが", false}, {"Ad", true}, {"霞野の広告", true},
    };
    for (auto& c : cases)
        EXPECT_EQ(isAdTitle(c.title), c.ad) << '"' << c.title << '"';
}

TEST(AdRules, WhatALinkTapDoes)
{
    // The address without its random part; ram is the one actually loaded. Both are needed because
    // a link back to either of them counts as the page itself.
    const std::string ad = "http://p/ad/omu/omu_feed.php?app_id=100&v_no=1.2.0";
    const std::string ram = ad + "&xram=7";
    // Entries are kept as raw as a portal may send them. The first matches only after trimming,
    // and the blank one must be skipped: an empty string is found in every address, so it would
    // turn the "no match: browser" rows into inside loads.
    const std::vector<std::string> none, list = {"  itunes.example \r\n", "", "play.example"};
    using A = AdLinkAction;
    // A null exempt means an own view, judged by the fragment; a pointer means a frame, judged by
    // the list. An empty list is not the same as null: it keeps a frame's links inside.
    struct Case { const char* what; std::string location, next; bool accepted; const std::vector<std::string>* exempt; std::string fragment; A want; };
    const Case cases[] = {
        {"frame, empty list: inside", ram, "http://shop/x", true, &none, "", A::LoadInside},
        {"frame, exempt match after trim: inside", ram, "http://itunes.example/app", true, &list, "", A::LoadInside},
        {"frame, no match: browser", ram, "http://shop/x", true, &list, "", A::OpenInBrowser},
        {"frame, https no match: browser", ram, "https://shop/x", true, &list, "", A::OpenInBrowser},
        {"frame, page not accepted: inside", ram, "http://shop/x", false, &list, "", A::LoadInside},
        {"frame, to the page itself: inside", ram, ram, true, &list, "", A::LoadInside},
        {"frame, to the page without its random part: inside", ram, ad, true, &list, "", A::LoadInside},
        {"frame, already navigated away: inside", "http://shop/x", "http://shop/y", true, &list, "", A::LoadInside},
        {"frame, a different random part than loaded: inside", ad + "&xram=8", "http://shop/x", true, &list, "", A::LoadInside},
        {"own view, ad network fragment: inside", ram, "http://cdn.adnet.example.test/c", true, nullptr, "adnet.example.test", A::LoadInside},
        {"own view, fragment at the start only, no web address: dropped", ram, "adnet.example.test", true, nullptr, "adnet.example.test", A::Drop},
        {"own view, fragment at the start only: browser", ram, "http://adnet.example.test/c", true, nullptr, "http://adnet", A::OpenInBrowser},
        {"own view, other link: browser", ram, "http://shop/x", true, nullptr, "adnet.example.test", A::OpenInBrowser},
        {"own view, no fragment set: browser", ram, "http://shop/x", true, nullptr, "", A::OpenInBrowser},
        // Only http and https go anywhere.
        {"file: dropped", ram, "file:///etc/passwd", true, &list, "", A::Drop},
        {"javascript: dropped", ram, "javascript:alert(1)", true, &none, "", A::Drop},
        {"custom scheme dropped even when exempt", ram, "play.example://open", true, &list, "", A::Drop},
        {"tel: dropped", ram, "tel:0120", true, nullptr, "", A::Drop},
    };
    for (auto& c : cases) {
        AdLinkTap t;
        t.location = c.location;
        t.newLocation = c.next;
        t.adUrl = ad;
        t.adUrlRam = ram;
        t.accepted = c.accepted;
        t.exempt = c.exempt;
        t.hostFragment = c.fragment;
        EXPECT_EQ(decideAdLink(t), c.want) << c.what;
    }
    EXPECT_EQ(cutXram("&xram=5"), "&xram=5") << "only after the first character";
}

using AdPages = AdFixture;

TEST_F(AdPages, EveryPageAndItsQuery)
{
    AdManager& m = make("portal.test");
    // These three calls come before the table because its rows dereference the interstitial, the
    // full-screen ad and the wall. The wall accepts null art, which is enough for reading its
    // address.
    m.useJishaZengamen();
    m.useJishaWall(nullptr, nullptr, nullptr);
    m.useInterAdMC();
    const std::string p = "http://portal.test";
    struct Case { std::string got, want; };
    // Rows are evaluated in order, so the footer is the first ad added, which the adArr()[0]
    // lookup below relies on. The wall's 620 x 840 is the default display less its margins: 640 -
    // 20 and 960 - 120.
    const Case cases[] = {
        {m.addFotter(640, 960)->adUrl(), p + "/ad/omu/omu_fotter.php?app_id=100&v_no=1.2.0"},
        {m.addRectangle(510)->adUrl(), p + "/ad/omu/omu_600_500.php?app_id=100&width=510&v_no=1.2.0"},
        {m.addInFeed(550, 80, "0C1515", "FFFFFF")->adUrl(),
         p + "/ad/omu/omu_feed.php?app_id=100&icon_width=80&all_width=550&bgcolor=0C1515&textcolor=FFFFFF&v_no=1.2.0"},
        {m.addNativeWide(170, "664219", "FFFFFF")->adUrl(),
         p + "/ad/omu/omu_300_180.php?app_id=100&width=170&bgcolor=664219&textcolor=FFFFFF&v_no=1.2.0"},
        {m.addIcon(80, "CFD6D4")->adUrl(), p + "/ad/omu/omu_icon.php?app_id=100&width=80&bgcolor=CFD6D4&icon_no=1&v_no=1.2.0"},
        {m.interAdMC()->ad1()->adUrl(), p + "/ad/omu/omu_600_500.php?app_id=100&v_no=1.2.0"},
        {m.jishaZengamen()->adZengamen().adUrl(), p + "/app_cm/300x250_disp_ver2.php?app_id=100&v_no=1.2.0"},
        {m.jishaWall()->adUrl(), p + "/prof/index.php?app_id=100&v_no=1.2.0&width=620&height=840"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.got, c.want);
    // Each load asks for the page with a fresh random part 1..1000.
    Ad* footer = m.adArr()[0].get();
    // The footer is expected to have loaded without a _start() call; at(0) throws if it has not.
    const std::string& loaded = fake(footer->view()).loads.at(0);
    // rfind with position 0 is a prefix test. It has to be an ASSERT, as the parsing below cuts
    // the string at that prefix; the 6 is the length of "&xram=".
    ASSERT_EQ(loaded.rfind(footer->adUrl() + "&xram=", 0), 0u) << loaded;
    int ram = std::stoi(loaded.substr(footer->adUrl().size() + 6));
    EXPECT_TRUE(ram >= 1 && ram <= 1000) << ram;
}

TEST_F(AdPages, SizesAndTheShortReloadError)
{
    AdManager& m = make();
    struct Case { Ad* ad; double w, h; };
    // A rectangle's height is 5/6 of its width (510 gives 425, 420 gives 350) and a wide native's
    // 3/5 (170 gives 102). An icon is square, and a feed takes both sizes from its arguments.
    const Case cases[] = {
        {m.addRectangle(510), 510, 425}, {m.addRectangle(420), 420, 350}, {m.addInFeed(550, 80, "0C1515", "FFFFFF"), 550, 80},
        {m.addInFeed(470, 100, "99A39F", "404845"), 470, 100}, {m.addNativeWide(170, "664219", "FFFFFF"), 170, 102},
        {m.addIcon(80, "CFD6D4"), 80, 80},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.ad->rect(), (plat::Rect{-1000, -1000, c.w, c.h})) << c.ad->adUrl();
        EXPECT_TRUE(fake(c.ad->view()).loads.empty()) << "nothing loads before its first start";
        EXPECT_TRUE(c.ad->view()->attached()) << "attached from the start, off screen";
    }
    try {
        // 29 is the largest whole number below the limit. ADD_FAILURE is reached only if the
        // constructor does not throw.
        Ad(m, "http://p/x", 10, 10, 29);
        ADD_FAILURE() << "a reload period under 30 seconds";
    } catch (const plat::DeveloperError& e) {
        EXPECT_STREQ(e.what(), "AD ERROR:リロード秒数は30秒以上にしてください");
    }
}

TEST_F(AdPages, WithoutAPortalHostNothingIsMadeOrAsked)
{
    // The empty domain must make every later call harmless, so the starts are called on purpose.
    // The fixture records each view its factory makes, so an empty views list proves the factory
    // was never asked.
    AdManager& m = make("");
    m.useJishaZengamen();
    m.useJishaWall(nullptr, nullptr, nullptr);
    m.useInterAdMC();
    Ad* footer = m.addFotter();
    footer->_start();
    m._start_jishaZengamen();
    m._start_jishaWall();
    EXPECT_TRUE(views.empty()) << "no web view at all";
    EXPECT_EQ(http.inFlight(), 0u);
    EXPECT_TRUE(m.adNG().get_ng_list().empty());
    EXPECT_FALSE(m.sinsaCheck());
    EXPECT_FALSE(footer->shown());
    EXPECT_EQ(m.jishaZengamen()->stat, 9) << "the full-screen ad failed for the run";
}

class AdGeometry : public AdFixture, public testing::WithParamInterface<std::tuple<int, int>> {};

// The footer across the bottom of the device display; the wall over all of it
// less its margins, its close button in the top-right corner.
TEST_P(AdGeometry, FooterAndWallFollowTheDeviceDisplay)
{
    auto [w, h] = GetParam();
    // Both sizes must be set before make(), because env() copies them into the environment at that
    // moment.
    displayWidth = w;
    displaynHeight = h;
    AdManager& m = make();
    Ad* footer = m.addFotter(w, h);
    // Half of what the display has beyond 640 x 960, on each side. Its left edge lies at -f and
    // its bottom at 960 + e. For 640 x 1137, e is 88.5 and the 100-high footer starts at 948.5;
    // for 720 x 960, f is 40 and it starts at x = -40.
    double e = (h - 960) / 2.0, f = (w - 640) / 2.0;
    EXPECT_EQ(footer->rect(), (plat::Rect{-f, 960 + e - 100, double(w), 100}));

    m.useJishaWall(s_lib->createSymbol("JishaHikei"), s_lib->createSymbol("JishaCloseBtn"), s_lib->createSymbol("JishaTitle"));
    Appjisha& wall = *m.jishaWall();
    // The margins are 10 left and right, 90 above and 30 below, hence w - 20 and h - 120. At 720 x
    // 960 this gives x = -30 and a size of 700 x 840.
    EXPECT_EQ(wall.adZengamen().rect(), (plat::Rect{10 - f, 90 - e, double(w - 20), double(h - 120)}));
    plat::DisplayObject* in = wall.clip()->child("_in");
    EXPECT_DOUBLE_EQ(in->width(), w - 20);
    EXPECT_DOUBLE_EQ(in->height(), h - 120);
    plat::DisplayObject* close = wall.clip()->child("close_btn");
    EXPECT_DOUBLE_EQ(close->x() + close->width(), 640 + f) << "flush with the display's right edge";
    EXPECT_DOUBLE_EQ(close->y(), -e);
    EXPECT_EQ(wall.adUrl(), "http://portal.test/prof/index.php?app_id=100&v_no=1.2.0&width=620&height=" + std::to_string(h - 120));
    EXPECT_TRUE(fake(wall.adZengamen().view()).loads.empty()) << "nothing loads before the first opening";

    // The interstitial's window sits in the middle of a taller display.
    m.useInterAdMC();
    InterAdMC& inter = *m.interAdMC();
    // The slot's page has to finish under a title that passes as an ad before the interstitial is
    // started.
    fake(inter.ad1()->view()).finishLoad("Ad");
    ASSERT_TRUE(m._start_interAdMC());
    // Centred both ways: 20 + 600 / 2 = 320 and 230 + 500 / 2 = 480 are the middle of 640 x 960,
    // and e moves the window down on a taller display.
    EXPECT_EQ(inter.ad1()->rect(), (plat::Rect{20, 230 + e, 600, 500}));
    EXPECT_DOUBLE_EQ(inter.closeButton()->y(), 786 + e);
}

// The base size, then one taller (only e is non-zero) and one wider (only f), so a mix-up of the
// two offsets shows.
INSTANTIATE_TEST_SUITE_P(Displays, AdGeometry,
                         testing::Values(std::make_tuple(640, 960), std::make_tuple(640, 1137), std::make_tuple(720, 960)));
