// The pure rules of the lifecycle procedures: display adaptation and the
// reminder's delay.
#include "game/frame/MainShori.h"

#include <gtest/gtest.h>

// Feeds fixed inputs to two static MainShori functions and compares the results, with no stage or
// clock. The cases sit at the points where each rule changes.
TEST(MainShori, DisplayAdaptation)
{
    struct Case {
        const char* what;
        int x, y;
        const char* os;
        int width, height;
    };
    // The side that grows keeps the screen's ratio and loses its fraction: 640 * 1920 / 1080 is
    // 1137.78 and gives 1137, while 960 * 768 / 1024 gives 720.
    const Case cases[] = {
        {"2:3 keeps the stage", 640, 960, "Linux", 640, 960},
        {"2:3 at another size", 1280, 1920, "Linux", 640, 960},
        {"9:16 raises only the height", 1080, 1920, "Linux", 640, 1137},
        {"iPhone 750 x 1334", 750, 1334, "iPhone OS", 640, 1138},
        {"3:4 widens only the width", 768, 1024, "Linux", 720, 960},
        {"Windows keeps 640 x 960 whatever the screen", 1080, 1920, "Windows 10", 640, 960},
        {"Windows wide", 768, 1024, "Windows 10", 640, 960},
    };
    for (const Case& c : cases) {
        plat::DeviceProfile d;
        d.screenWidth = c.x;
        d.screenHeight = c.y;
        d.osName = c.os;
        plat::DisplaySize s = MainShori::displayOf(d);
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, c.height) << c.what;
    }
}

TEST(MainShori, ReminderDelay)
{
    // Zero and below give 0, 1 to 119 are raised to 120, and from 120 on the value passes
    // unchanged.
    const std::pair<int, int> cases[] = {{0, 0}, {-3, 0}, {1, 120}, {30, 120}, {119, 120}, {120, 120}, {500, 500}, {2400, 2400}};
    for (auto [cooling, delay] : cases)
        EXPECT_EQ(MainShori::reminderDelay(cooling), delay) << cooling;
}
