// The service stand-ins' behaviour that the frame relies on: the reminder
// service, the push registrar's environment and its once-a-minute rule, the
// ad frames' states and the overlays' rules.
#include "game/services/ads/AdManager.h"
#include "game/services/notify/KvPushIOS.h"
#include "game/services/notify/MyNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/device/LocalNotifier.h"
#include "platform/device/PushRegistrar.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

TEST(MyNotifications, IdsTextsAndTheCancel)
{
    struct Case {
        const char* manufacturer;
        bool supported;
        const char* title;
    };
    const Case cases[] = {{"Phone iOS", true, "本文"}, {"Android Linux", true, "霞野の祠"}, {"Desktop Linux", true, "霞野の祠"},
                          {"Windows PC", false, nullptr}};
    for (const Case& c : cases) {
        plat::RecordingNotifier rec;
        MyNotifications n(rec, c.manufacturer);
        EXPECT_EQ(MyNotifications::getInstance(), &n);
        EXPECT_EQ(n.isSupported(), c.supported) << c.manufacturer;
        if (!c.supported) {
            EXPECT_FALSE(n.reserveLocalPush("霞野の祠", 120, "本文"));
            n.resetLocalPush();
            EXPECT_EQ(rec.cancelCount, 0) << "nothing to cancel on an unknown system";
            continue;
        }
        EXPECT_FALSE(n.reserveLocalPush("霞野の祠", 0, "本文"));
        EXPECT_FALSE(n.reserveLocalPush("霞野の祠", -1, "本文"));
        EXPECT_FALSE(n.reserveLocalPush("", 120, "本文"));
        EXPECT_TRUE(rec.history.empty());
        EXPECT_TRUE(n.reserveLocalPush("霞野の祠", 120, "本文"));
        EXPECT_TRUE(n.reserveLocalPush("霞野の祠", 300, "本文"));
        ASSERT_EQ(rec.pending.size(), 2u);
        EXPECT_EQ(rec.pending[0].id, 1);
        EXPECT_EQ(rec.pending[1].id, 2);
        EXPECT_EQ(rec.pending[0].delaySeconds, 120);
        EXPECT_EQ(rec.pending[0].alert, "霞野の祠");
        EXPECT_EQ(rec.pending[0].title, c.title) << c.manufacturer;
        EXPECT_EQ(rec.pending[0].body, "本文");
        n.resetLocalPush();
        EXPECT_TRUE(rec.pending.empty());
        EXPECT_EQ(rec.badges, std::string(c.manufacturer).find("iOS") != std::string::npos ? std::vector<int>{0} : std::vector<int>{});
        n.reserveLocalPush("霞野の祠", 120, "本文");
        EXPECT_EQ(rec.pending[0].id, 1) << "the cancel starts the ids again";
    }
    EXPECT_EQ(MyNotifications::getInstance(), nullptr);
}

TEST(KvPushIOS, EnvironmentFromTheDescriptor)
{
    struct Case {
        const char* descriptor;
        const char* env;
    };
    const Case cases[] = {
        {"<key>aps-environment</key>\n  <string>production</string>", "production"},
        {"<string>development</string><string>production</string>", "production"},
        {"<!-- <string>production</string> --><string>development</string>", "development"},
        {"<string>\tdevelopment\u3000</string>", "development"},
        {"<!--<string>production</string>--><!--<string>development</string>-->", ""},
        {"<application><id>x</id></application>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvPushIOS::environmentOf(c.descriptor), c.env) << c.descriptor;
}

TEST(KvPushIOS, SubscribesOnceAMinuteAndReportsTheToken)
{
    plat::ManualClock clk;
    plat::Clock* before = &plat::clock();
    plat::setClock(&clk);
    plat::RecordingPushRegistrar reg;
    plat::HttpClient http;
    {
        auto r = KvPushIOS::create("hf-omu", "1", "", "<string>production</string>", &reg, http);
        r->_regist();
        r->_regist();
        EXPECT_EQ(reg.subscribeCount, 1);
        clk.advance(60'000);
        r->_regist();
        EXPECT_EQ(reg.subscribeCount, 2);
        reg.deliverToken("abc");
        EXPECT_EQ(r->reportUrl(), "") << "no push host: nothing is reported";
    }
    {
        auto inert = KvPushIOS::create("hf-omu", "1", "push.test", "<id>x</id>", &reg, http);
        inert->_regist();
        EXPECT_EQ(reg.subscribeCount, 2);
    }
    {
        plat::RecordingPushRegistrar reg2;
        auto r = KvPushIOS::create("hf-omu", "1", "127.0.0.1:1", "<string>development</string>", &reg2, http);
        r->_regist();
        reg2.deliverToken("a b");
        EXPECT_EQ(r->reportUrl(),
                  "http://127.0.0.1:1/APN/regist.php?registration_id=a%20b&app_id=hf-omu&client_id=1&apn_div=development");
        http.cancelAll();
    }
    plat::setClock(before);
}

TEST(AdFrames, PagesSizesAndStates)
{
    AdManager ads(nullptr, "portal.test", 100, "omu", "1.2.0");
    Ad* footer = ads.addFotter(720, 1137);
    Ad* rect = ads.addRectangle(510);
    Ad* feed = ads.addInFeed(550, 80, "0C1515", "FFFFFF");
    Ad* wide = ads.addNativeWide(170, "664219", "FFFFFF");
    Ad* icon = ads.addIcon(80, "CFD6D4");
    EXPECT_EQ(footer->adUrl(), "http://portal.test/ad/omu/omu_fotter.php?app_id=100&v_no=1.2.0");
    EXPECT_EQ(rect->adUrl(), "http://portal.test/ad/omu/omu_600_500.php?app_id=100&width=510&v_no=1.2.0");
    EXPECT_EQ(feed->adUrl(), "http://portal.test/ad/omu/omu_feed.php?app_id=100&icon_width=80&all_width=550&bgcolor=0C1515&textcolor=FFFFFF&v_no=1.2.0");
    EXPECT_EQ(wide->adUrl(), "http://portal.test/ad/omu/omu_300_180.php?app_id=100&width=170&bgcolor=664219&textcolor=FFFFFF&v_no=1.2.0");
    EXPECT_EQ(icon->adUrl(), "http://portal.test/ad/omu/omu_icon.php?app_id=100&width=80&bgcolor=CFD6D4&icon_no=1&v_no=1.2.0");
    EXPECT_EQ(footer->rect(), (plat::Rect{-40, 960 + 88.5 - 100, 720, 100})) << "across the bottom of the device display";
    EXPECT_EQ(rect->rect().height, 425);
    EXPECT_EQ(ads.addRectangle(420)->rect().height, 350);
    EXPECT_EQ(wide->rect().height, 102);
    EXPECT_EQ(feed->rect().height, 80);
    EXPECT_THROW(Ad("x", 10, 10, 29), plat::DeveloperError);

    rect->_start(); // at (-1000, -1000): not started
    EXPECT_FALSE(rect->started());
    footer->_start();
    EXPECT_TRUE(footer->started());
    ads._adChudanAll();
    EXPECT_EQ(footer->chudanFlg, 1);
    EXPECT_EQ(rect->chudanFlg, 0) << "a frame never started is not held";
    ads._adActiveAll();
    EXPECT_EQ(footer->chudanFlg, 0);
    ads._adStopAll();
    EXPECT_FALSE(footer->started());
    EXPECT_FALSE(ads.sinsaCheck()) << "no page is ever accepted yet";
}

TEST(AdOverlays, TheOwnViewsAndTheInterstitialExcludeEachOther)
{
    AdManager ads(nullptr, "", 100, "omu", "1.2.0");
    int zengamenClosed = 0, wallClosed = 0;
    ads.setClosedCallbacks([&](int) { ++zengamenClosed; }, [&](int) { ++wallClosed; });
    ads.useJishaZengamen();
    ads.useJishaWall(nullptr, nullptr, nullptr);
    ads.useInterAdMC();
    Ad* footer = ads.addFotter();
    footer->_start();
    EXPECT_DOUBLE_EQ(ads.jishaZengamen()->alpha(), 0.6);

    ads._start_jishaZengamen();
    EXPECT_TRUE(ads._is_disp_jishaZengamen());
    EXPECT_EQ(ads.zengamenCnt, 1);
    EXPECT_EQ(footer->chudanFlg, 1) << "the frames are held hidden";
    ads._start_jishaWall();
    EXPECT_TRUE(ads._is_disp_jishaWall());
    EXPECT_FALSE(ads._is_disp_jishaZengamen());
    EXPECT_EQ(zengamenClosed, 1);
    EXPECT_FALSE(ads._start_interAdMC()) << "no ad is ready";
    ads.interAdMC()->setAdReady(true);
    EXPECT_TRUE(ads._start_interAdMC());
    EXPECT_FALSE(ads._is_disp_jishaWall());
    EXPECT_EQ(wallClosed, 1);
    ads._stop_interAdMC();
    EXPECT_FALSE(ads._is_disp_interAdMC());
}
