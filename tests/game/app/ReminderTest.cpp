// The reminder notification scheduled at suspension: its delay from the
// longest cooling time left, its text from the open order, and the switch.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

// Takes one running game through a table of cases: it sets the cooling time, the order and the
// switch, suspends, reads what the notifier holds, and resumes. The game is shared by the cases,
// so each one first overwrites what the last one left.
TEST(Reminder, DelayAndTextCases)
{
    struct Case {
        const char* what;
        int coolingLeft; // seconds; 0: nothing cooling
        int orderNo;
        int pushNg;
        int delay; // 0: nothing scheduled
        const char* text;
    };
    const Case cases[] = {
        {"nothing cooling", 0, 0, 0, 0, nullptr},
        {"30 s left becomes 120", 30, 0, 0, 120, Main::kReminderNoOrder},
        {"119 s left becomes 120", 119, 5, 0, 120, Main::kReminderOrderOpen},
        {"500 s left, an order open", 500, 7, 0, 500, Main::kReminderOrderOpen},
        {"500 s left, no order", 500, 0, 0, 500, Main::kReminderNoOrder},
        {"turned off", 500, 7, 1, 0, nullptr},
    };
    // The slowest field object (location 10, object 3) cools for 2400 s.
    GameRun g;
    Main& main = g.main();
    Savedata& save = *main.savedata;
    // With a shorter cooling time, the 500 s cases would need a start that lies in the future.
    ASSERT_GE(save.getMustCoolTime(10, 3), 500);
    for (const Case& c : cases) {
        // Clears all 30 objects, so the one set below alone decides the longest time left.
        for (int a = 1; a <= 10; ++a)
            for (int k = 1; k <= 3; ++k)
                save.setAreaObjectTime(a, k, 0);
        if (c.coolingLeft > 0) {
            double now = static_cast<double>(plat::clock().wallMs());
            // The time is kept as a start in milliseconds. With 2400 s of cooling and 500 left,
            // the start lies 1900 s back.
            save.setAreaObjectTime(10, 3, now - (save.getMustCoolTime(10, 3) - c.coolingLeft) * 1000.0);
        }
        save.setOrderNo(c.orderNo);
        main.setPushNg(c.pushNg);
        // The count runs on through the cases, so only its growth is compared.
        int cancels = g.notifier().cancelCount;
        g.suspend();
        EXPECT_EQ(g.notifier().cancelCount, cancels + 1) << c.what << ": pending ones are cancelled first";
        if (c.delay == 0) {
            EXPECT_TRUE(g.notifier().pending.empty()) << c.what;
        } else {
            // Stops here on a wrong count, since the next line takes the first element.
            ASSERT_EQ(g.notifier().pending.size(), 1u) << c.what;
            const plat::LocalNotification& n = g.notifier().pending[0];
            EXPECT_EQ(n.delaySeconds, c.delay) << c.what;
            EXPECT_EQ(n.id, 1) << c.what;
            EXPECT_EQ(n.alert, "霞野の祠") << c.what;
            EXPECT_EQ(n.title, "霞野の祠") << c.what;
            EXPECT_EQ(n.body, c.text) << c.what;
            EXPECT_EQ(n.payload, "{\"id\":1,\"type\":\"delayed\"}") << c.what;
        }
        g.resume(1);
        EXPECT_TRUE(g.notifier().pending.empty()) << c.what << ": the return cancels it";
        g.frames(1);
    }
}

// The table above compares with the constants themselves and would pass with any wording, so the
// wording is pinned here.
TEST(Reminder, TheTextsAreTheGamesOwn)
{
    // Half-width katakana middle dots (U+FF65), three and four of them.
    EXPECT_EQ(std::string(Main::kReminderOrderOpen), "はやく持っておいで\uFF65\uFF65\uFF65。");
    EXPECT_EQ(std::string(Main::kReminderNoOrder), "ボクは必要ないのかい\uFF65\uFF65\uFF65\uFF65？");
}
