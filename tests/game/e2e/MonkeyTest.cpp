// A bounded monkey run: seeded random play across every scene the game
// reaches, with suspensions, clock jumps and restarts on one store.
#include "Monkey.h"

#include <gtest/gtest.h>

TEST(Monkey, RandomPlayKeepsTheSaveSoundAndAlwaysLeavesAWayOn)
{
    for (uint64_t seed : {1u, 2u}) {
        MonkeyOptions o;
        o.seed = seed;
        o.frames = 6000;
        MonkeyReport r = runMonkey(o);
        EXPECT_EQ(r.frames, o.frames);
        EXPECT_GT(r.taps, 100);
        EXPECT_GE(r.scenes.size(), 2u) << "the monkey reached only the start";
        for (const std::string& f : r.failures)
            ADD_FAILURE() << "seed " << seed << ": " << f;
    }
}
