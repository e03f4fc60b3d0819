// The headless clock: exactly 24 frames a second, injectable clocks, seeded chance.
#include "HostTestApp.h"

#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/timer/Timer.h"

#include <gtest/gtest.h>

using namespace plat;

// Frame n falls at n * 1000 / 24 ms, rounded down from the frame number each time: frame 1 at 41
// (41.67), frame 2 at 83 (83.33), frame 24 at exactly 1000. Adding a rounded 41 per frame would
// reach only 984 by frame 24.
TEST(HeadlessClock, FramesAreExactlyOneTwentyFourthOfASecond)
{
    HeadlessOptions o;
    o.wallClockMs = 5'000'000;
    o.sinceStartMs = 700;
    HeadlessHost host(std::move(o));
    int enterFrames = 0;
    std::vector<int64_t> ticks;
    Ref<Timer> second;
    host.start(HostTestApp::factory([&](HostTestApp& app, HostContext& h) {
        app.addEventListener(EventType::ENTER_FRAME, [&](Event&) { ++enterFrames; });
        // A repeat count of 0 sets no end: the timer ticks 100 times in 2400 frames, on each 24th
        // frame.
        second = Timer::create(1000, 0);
        second->onTick([&] { ticks.push_back(host.frame()); });
        second->start();
        EXPECT_EQ(&h.clock, &host.clock());
    }));
    EXPECT_EQ(&plat::clock(), &host.clock());

    struct Checkpoint { int64_t frame, ms; };
    for (Checkpoint c : {Checkpoint{1, 41}, {2, 83}, {3, 125}, {24, 1000}, {25, 1041}, {48, 2000}, {2400, 100'000}}) {
        // Runs only the frames still missing, so the checkpoints must be listed in rising order.
        host.runFrames(c.frame - host.frame());
        EXPECT_EQ(host.frame(), c.frame);
        EXPECT_EQ(host.clock().sinceStartMs(), 700 + c.ms) << "frame " << c.frame;
        EXPECT_EQ(host.clock().wallMs(), 5'000'000 + c.ms) << "frame " << c.frame;
    }
    EXPECT_EQ(enterFrames, 2400);
    ASSERT_EQ(ticks.size(), 100u);
    EXPECT_EQ(ticks[0], 24);
    EXPECT_EQ(ticks[1], 48);
    EXPECT_EQ(ticks[99], 2400);
    // Each frame is 41 or 42 ms: whole milliseconds, never a drifting sum.
    for (int64_t n = 1; n <= 2400; ++n) {
        int64_t d = host.frameTimeMs(n) - host.frameTimeMs(n - 1);
        ASSERT_TRUE(d == 41 || d == 42) << n;
    }
}

TEST(HeadlessClock, TheSeedDecidesTheRandomSource)
{
    auto draw = [](uint64_t seed) {
        HeadlessOptions o;
        o.seed = seed;
        HeadlessHost host(std::move(o));
        // Drawn while the host is alive, since it is the host's seed that decides what
        // plat::random() gives.
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(plat::random().nextInt(0, 1'000'000));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(HeadlessClock, ClockIsRestoredWhenTheHostEnds)
{
    // Taken before the host exists: its constructor puts its own clock in place and its destructor
    // must put this one back, or later tests would read a clock that is gone.
    Clock* before = &plat::clock();
    {
        HeadlessHost host;
        EXPECT_NE(&plat::clock(), before);
    }
    EXPECT_EQ(&plat::clock(), before);
}
