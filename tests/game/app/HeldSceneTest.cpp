// The map held under a location and brought back, in the whole game.
#include "GameRun.h"

#include <gtest/gtest.h>

namespace {

// Puts the whole game where LocationScene was added over MapScene, so that the map is held, and
// follows both scenes through a short suspension, the return and a long absence. AtMap builds that
// state and empties the log last, so an expected log holds only what the test's own steps caused.
// onDisplay tells what is shown, getTaikiClass which scene is held, and the log which hooks ran
// and in what order.
bool onDisplay(const GameRun& g, const std::string& name)
{
    for (plat::DisplayObject* s : g.scenesOnDisplay())
        if (s->name() == name)
            return true;
    return false;
}

struct AtMap {
    GameRun g;
    std::vector<std::string> log;
    AtMap()
    {
        g.registerLogScene("MapScene", &log);
        g.registerLogScene("LocationScene", &log);
        EXPECT_TRUE(g.runUntil([&] { return g.started("StartScene"); }));
        g.scenes().toScene("MapScene");
        EXPECT_TRUE(g.finishChange());
        g.scenes().addScene("LocationScene");
        EXPECT_TRUE(g.finishChange());
        log.clear();
    }
};

} // namespace

TEST(HeldScene, TheMapComesBackWithFukkiAndResumesOnlyWhenStarted)
{
    AtMap s;
    EXPECT_FALSE(onDisplay(s.g, "MapScene"));
    EXPECT_EQ(s.g.scenes().getTaikiClass(), "MapScene");
    s.g.suspend();
    s.g.resume(30);
    EXPECT_EQ(s.log, (std::vector<std::string>{"LocationScene._chudan", "LocationScene._active"})) << "the held map is not told";
    s.log.clear();
    s.g.scenes().toTaikiFukki();
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_EQ(s.log, (std::vector<std::string>{"LocationScene._remove", "LocationScene._delete", "MapScene._fukki"}));
    EXPECT_TRUE(onDisplay(s.g, "MapScene"));
    EXPECT_FALSE(onDisplay(s.g, "LocationScene"));
    EXPECT_EQ(s.g.scenes().getTaikiClass(), "");
}

TEST(HeldScene, ALongAbsenceDiscardsTheHeldMapToo)
{
    AtMap s;
    s.g.suspend();
    // 1000 s is past the 900 s from which a resumption goes to the title, and both logged scenes
    // must get _remove before either gets _delete.
    s.g.resume(1000);
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_EQ(s.log, (std::vector<std::string>{"LocationScene._chudan", "LocationScene._remove", "MapScene._remove",
                                               "LocationScene._delete", "MapScene._delete"}));
    EXPECT_TRUE(s.g.started("TitleScene"));
    EXPECT_EQ(s.g.scenesOnDisplay().size(), 1u);
    EXPECT_EQ(s.g.scenes().getTaikiClass(), "");
}

TEST(HeldScene, ALongAbsenceDuringTheReturnLosesNeitherScene)
{
    AtMap s;
    s.g.scenes().toTaikiFukki();
    s.g.frames(3); // closing, before the swap
    s.g.suspend();
    s.g.resume(900);
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_TRUE(s.g.started("TitleScene"));
    EXPECT_EQ(s.g.scenesOnDisplay().size(), 1u);
    // The counts cover both logged scenes together, so 2 and 2 stand for one _remove and one
    // _delete each, in whatever order the interrupted return brings them.
    int removes = 0, deletes = 0;
    for (auto& l : s.log) {
        removes += l.find("._remove") != std::string::npos;
        deletes += l.find("._delete") != std::string::npos;
    }
    EXPECT_EQ(removes, 2);
    EXPECT_EQ(deletes, 2);
}
