// Phenomena at the well and on the map, in the whole game: a replay request of
// the scene's place plays at the player's next touch, holds the scene while it
// runs and gives it back at its end.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/phenomena/CollectKaiki_pop.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/KaikiLogState.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* scene;
    int replay; // a phenomenon of that scene's place
};

TEST(WellMapPhenomena, AReplayRequestPlaysAtTheNextTouchAndEndsWithoutACardWhenSeen)
{
    for (const Case& c : {Case{"GameScene", 10}, Case{"MapScene", 6}}) {
        SCOPED_TRACE(c.scene);
        GameRun g;
        Savedata& sd = *g.main().savedata;
        sd.setFirstTalkFlg(1);
        sd.setMementoMainStoryPlayFlg(1); // the first story was seen: the well opens nothing by itself
        ASSERT_TRUE(g.runUntil([&] { return g.started("StartScene"); }));
        g.scenes().toScene(c.scene);
        ASSERT_TRUE(g.finishChange());
        g.frames(30); // whatever the scene opens by itself at its start
        sd.setKaikiLog(c.replay, KaikiLogState::KAIKI_LOG_SEEN);
        sd.regist_kaikiNo = c.replay;
        g.host().tap(5, 480); // the scene's edge: a touch, and nothing there answers it
        ASSERT_TRUE(g.runUntil([&] { return Except_pop::shared().startFlg == 1; }, 60));
        Except_pop& p = Except_pop::shared();
        EXPECT_EQ(p.playNo, c.replay);
        EXPECT_TRUE(p.myUser.is(g.scenes().currentScene()));
        EXPECT_EQ(sd.regist_kaikiNo, 0);
        g.frames(5);
        EXPECT_TRUE(p.busy);
        // Both wait for a tap once their clip has shown: 10 anywhere, 6 on its dialog's button.
        g.frames(70);
        plat::DisplayObject* button = p.kaikiMC()->findChild("_dialog._in");
        plat::Point at = button ? button->localToGlobal({0, 0}) : plat::Point{300, 300};
        g.host().tap(at.x, at.y);
        ASSERT_TRUE(g.runUntil([&] { return p.startFlg == 0; }, 80));
        EXPECT_EQ(p.resultCard().startFlg, 0);
    }
}

} // namespace
