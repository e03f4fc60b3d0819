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

// Runs the reminder service and the push registrar against recording doubles, so the tests can
// read what would have reached the device. Each reminder case builds its own service, which is the
// current instance only while it lives. The push tests first check how the environment is read
// from a descriptor, then how it decides whether a registrar subscribes and what it reports once a
// token arrives.
TEST(MyNotifications, IdsTextsAndTheCancel)
{
    struct Case {
        const char* manufacturer;
        bool supported;
        const char* title;
    };
    // The manufacturer string selects the behaviour: with iOS the notification's title carries the
    // body text, with Android or Linux it carries the title, and with Windows the service is
    // unsupported.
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
        // A delay of zero or less, or an empty title, is refused before the notifier is reached,
        // so the history stays empty.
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
        // Cancelling also sets the badge to 0, but only on iOS.
        EXPECT_EQ(rec.badges, std::string(c.manufacturer).find("iOS") != std::string::npos ? std::vector<int>{0} : std::vector<int>{});
        n.reserveLocalPush("霞野の祠", 120, "本文");
        EXPECT_EQ(rec.pending[0].id, 1) << "the cancel starts the ids again";
    }
    // Each n ended with its loop pass, and its end cleared the instance pointer.
    EXPECT_EQ(MyNotifications::getInstance(), nullptr);
}

TEST(KvPushIOS, EnvironmentFromTheDescriptor)
{
    struct Case {
        const char* descriptor;
        const char* env;
    };
    // Comments are dropped before the search, production wins over development when both remain,
    // and the value is trimmed, even of the wide space U+3000. With neither value left the result
    // is empty.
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
    // Kept so that the global clock can be put back before clk is destroyed at the end of the
    // test.
    plat::Clock* before = &plat::clock();
    plat::setClock(&clk);
    plat::RecordingPushRegistrar reg;
    plat::HttpClient http;
    {
        auto r = KvPushIOS::create("hf-omu", "1", "", "<string>production</string>", &reg, http);
        r->_regist();
        // No time has passed since the first call, so this one is swallowed. Exactly 60,000 ms
        // later the next one goes through.
        r->_regist();
        EXPECT_EQ(reg.subscribeCount, 1);
        clk.advance(60'000);
        r->_regist();
        EXPECT_EQ(reg.subscribeCount, 2);
        reg.deliverToken("abc");
        EXPECT_EQ(r->reportUrl(), "") << "no push host: nothing is reported";
    }
    {
        // A descriptor without an environment still yields an object, but its _regist does not
        // subscribe, even with a push host given.
        auto inert = KvPushIOS::create("hf-omu", "1", "push.test", "<id>x</id>", &reg, http);
        inert->_regist();
        EXPECT_EQ(reg.subscribeCount, 2);
    }
    {
        // A registrar of its own keeps this token and subscription apart from the counts above.
        plat::RecordingPushRegistrar reg2;
        auto r = KvPushIOS::create("hf-omu", "1", "127.0.0.1:1", "<string>development</string>", &reg2, http);
        r->_regist();
        reg2.deliverToken("a b");
        // The token's space is percent-encoded as %20, and apn_div carries the environment read
        // from the descriptor.
        EXPECT_EQ(r->reportUrl(),
                  "http://127.0.0.1:1/APN/regist.php?registration_id=a%20b&app_id=hf-omu&client_id=1&apn_div=development");
        // Drops the report request that the token set off before r goes out of scope.
        http.cancelAll();
    }
    plat::setClock(before);
}

