// The app suspended at every frame of a curtain change and brought back 899
// or 900 seconds later: the change ends on one started title scene, and every
// other scene that was built is gone from the display and from memory.
#include "GameRun.h"

#include "game/frame/StartScene.h"
#include "game/scenes/TitleScene.h"
#include "game/services/ads/AdManager.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

namespace {

/** Weak handles of every scene seen on the display. */
struct SceneWatch {
    std::vector<plat::WeakRef<plat::DisplayObject>> seen;
    void look(const GameRun& g)
    {
        for (plat::DisplayObject* s : g.scenesOnDisplay()) {
            bool known = false;
            for (auto& w : seen)
                known = known || w.get() == s;
            if (!known)
                seen.emplace_back(s);
        }
    }
    int alive() const
    {
        int n = 0;
        for (auto& w : seen)
            n += w.alive();
        return n;
    }
};

} // namespace

class SuspensionDuringAChange : public ::testing::TestWithParam<int> {};

TEST_P(SuspensionDuringAChange, AtEveryFrame)
{
    // From the request to the curtain leaving: 8 closing frames, the gate up to
    // frame 20, then 7 opening frames.
    const int kChangeFrames = 30;
    const int away = GetParam();
    GameRun g;
    SceneWatch watch;
    ASSERT_TRUE(g.runUntil([&] { watch.look(g); return g.started("StartScene"); }));
    // One change after the other: from the start screen (its own change to the
    // title, asked for early), then from each title to a new one.
    for (int k = 0; k <= kChangeFrames; ++k) {
        SCOPED_TRACE("away " + std::to_string(away) + " s, suspended " + std::to_string(k) + " frames into the change");
        int clears = g.main().adManager->interAdMC()->clearCount();
        g.scenes().toScene("TitleScene", false);
        for (int i = 0; i < k; ++i) {
            g.frames(1);
            watch.look(g);
        }
        int curtainFrame = g.scenes().curtain()->currentFrame();
        g.suspend();
        g.frames(3); // the host goes on turning, but no frame event runs
        EXPECT_EQ(g.scenes().curtain()->currentFrame(), curtainFrame);
        g.resume(away);
        ASSERT_TRUE(g.finishChange());
        watch.look(g);

        auto onDisplay = g.scenesOnDisplay();
        ASSERT_EQ(onDisplay.size(), 1u);
        EXPECT_NE(dynamic_cast<TitleScene*>(onDisplay[0]), nullptr);
        EXPECT_TRUE(g.started("TitleScene"));
        EXPECT_EQ(g.scenes().getTaikiClass(), "");
        EXPECT_EQ(watch.alive(), 1) << "no discarded scene is kept";
        EXPECT_EQ(g.host().stage().frameRate(), 24);
        // Only the long absence restarts the title (with fresh interstitial counters).
        EXPECT_EQ(g.main().adManager->interAdMC()->clearCount(), clears + (away >= 900 ? 1 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(AwaySeconds, SuspensionDuringAChange, ::testing::Values(899, 900));
