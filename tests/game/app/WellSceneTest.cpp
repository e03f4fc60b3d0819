// The well in the whole game, driven as a player would: the chain of
// automatic pop-ups, the fade before the talk box, the order-list slots and
// the way to the map. The well's pop-up trace lists the pop-ups it opened; a
// player finishing a story or card is played by closing it as its own close
// does (_stop).
#include "GameRun.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/popups/TalkBox_pop.h"
#include "game/scenes/GameScene.h"
#include "platform/sound/FakeAudioBackend.h"

#include <gtest/gtest.h>

namespace {

using Trace = std::vector<std::string>;

struct AtWell {
    GameRun g;
    GameScene* well = nullptr;
    explicit AtWell(GameRunOptions o = {}) : g(std::move(o))
    {
        EXPECT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
    }
    /** The well built anew (the first start when called once). */
    GameScene* enter()
    {
        g.scenes().toScene("GameScene");
        EXPECT_TRUE(g.finishChange());
        well = dynamic_cast<GameScene*>(g.scenes().currentScene());
        return well;
    }
    /** The well after its first start's story and talk have been had. */
    GameScene* enterIdle()
    {
        save().setMementoMainStoryPlayFlg(1);
        save().setFirstTalkFlg(1);
        save()._save("test");
        enter();
        g.frames(2);
        EXPECT_FALSE(well->busy);
        return well;
    }
    /** The pop-up of the chain on top, if one is open. */
    Base_pop* openPop() const
    {
        for (const char* name : {"story_pop", "order_story_pop", "talk_pop", "unlock_pop", "break_pop"})
            if (auto* p = well->findChild<Base_pop>(name); p && p->startFlg == 1)
                return p;
        return nullptr;
    }
    /** Finishes every pop-up the chain opens, top first, until the well is free. */
    void finishPops(int rounds = 40)
    {
        for (int r = 0; r < rounds; ++r) {
            if (Base_pop* p = openPop())
                p->_stop();
            g.frames(2);
            if (!openPop() && !well->busy)
                return;
        }
        ADD_FAILURE() << "the chain did not end";
    }
    Savedata& save() { return *g.main().savedata; }
    /** Taps the bubble and waits until the talk box is open and the fade has gone. */
    void openTalkBox()
    {
        g.host().tap("root.GameScene.fukidashiMC");
        EXPECT_TRUE(g.runUntil([&] { return well->talkBox()->startFlg == 1 && well->fadeoutFlg == 0; }, 60));
    }
    /** Waits until the line is shown and the box has opened, then taps it. */
    void advanceTalk()
    {
        TalkBox_pop* t = well->talkBox();
        EXPECT_TRUE(g.runUntil([&] { return !t->isTyping() && t->talkboxMC()->currentFrame() == t->talkboxMC()->totalFrames(); }, 400));
        g.host().tap("root.GameScene.talk_box_pop.talkbox");
        g.frames(1);
    }
};

} // namespace

TEST(Well, TheFirstStartPlaysMainStoryOneThenTheFirstTalk)
{
    AtWell s;
    GameScene* well = s.enter();
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->popTrace(), (Trace{"story 1"}));
    EXPECT_EQ(s.save().getMementoMainStoryPlayFlg(), 1);
    EXPECT_EQ(s.save().getMainStoryClearFlg(1), 1);
    s.g.frames(30);
    EXPECT_TRUE(well->busy) << "the story holds the well";
    s.finishPops();
    EXPECT_EQ(well->popTrace(), (Trace{"story 1", "talk 1"}));
    EXPECT_EQ(s.save().getFirstTalkFlg(), 1) << "the first talk sets its flag when it ends";
    Savedata reread(*s.g.main().pro, *s.g.main().so);
    EXPECT_EQ(reread.getFirstTalkFlg(), 1) << "and saves it";
    s.g.frames(30);
    EXPECT_EQ(well->popTrace().size(), 2u) << "nothing is asked again";
    EXPECT_FALSE(well->busy);
}

TEST(Well, TheFadeBeforeTheTalkBoxTakesFifteenFramesToBlackAndTwelveBack)
{
    AtWell s;
    GameScene* well = s.enterIdle();
    plat::DisplayObject* cover = well->child("fadeoutMC");
    s.g.host().tap("root.GameScene.fukidashiMC");
    s.g.frames(1); // the tap is taken: the fade starts at 0
    EXPECT_EQ(s.g.host().audio().playCount("putglass"), 1);
    std::vector<double> alphas;
    while (alphas.size() < 40 && (alphas.empty() || cover->visible())) {
        s.g.frames(1);
        alphas.push_back(cover->visible() ? cover->alpha() : -1);
    }
    ASSERT_EQ(alphas.size(), 27u) << "15 frames to black, then 12 back";
    for (int k = 1; k <= GameScene::FADE_OUT_FRAMES; ++k)
        EXPECT_DOUBLE_EQ(alphas[static_cast<size_t>(k - 1)], k / 15.0) << "frame " << k;
    for (int k = 1; k < GameScene::FADE_BACK_FRAMES; ++k)
        EXPECT_DOUBLE_EQ(alphas[static_cast<size_t>(14 + k)], (12 - k) / 12.0) << "back frame " << k;
    EXPECT_EQ(alphas.back(), -1) << "hidden once clear";
    EXPECT_EQ(well->talkBox()->startFlg, 1) << "the talk box opened when the screen was black";
    EXPECT_EQ(well->talkBox()->myPattern, 1) << "no order open: the offer of help";
}

TEST(Well, TapsOnEmptyOrderSlotsAreIgnoredAndALateTapOutlivedByItsOrderIsDropped)
{
    AtWell s;
    GameScene* well = s.enterIdle();
    s.g.host().audio().clearEvents();
    s.g.host().tap("root.GameScene.listMC.sozaiMC1");
    s.g.frames(2);
    EXPECT_EQ(well->tapListFlg, 0) << "no order: material 0 has no record";
    EXPECT_EQ(s.g.host().audio().playCount("putglass"), 0);

    // With an order open, a slot tap is taken while the talk box holds the
    // well busy; the player then cancels the order in the talk box.
    s.save().setOrderNo(1);
    s.openTalkBox();
    ASSERT_EQ(well->talkBox()->myPattern, 3) << "an order not complete: the cancel question";
    s.g.host().tap("root.GameScene.listMC.sozaiMC2");
    s.g.frames(1);
    EXPECT_TRUE(well->busy);
    EXPECT_EQ(well->tapListFlg, 2) << "order slots are taken also while busy";
    s.advanceTalk(); // to the cancel question
    s.g.frames(12);
    s.g.host().tap("root.GameScene.talk_box_pop.trush_pop._dialog._in.yes_btn");
    s.g.frames(2);
    EXPECT_EQ(s.save().orderNo(), 0) << "cancelled";
    s.advanceTalk(); // the last line: the talk box closes
    ASSERT_TRUE(s.g.runUntil([&] { return well->tapListFlg == 0; }, 80));
    for (const std::string& t : well->popTrace())
        EXPECT_EQ(t.find("detail"), std::string::npos) << "no card for order 0";
}

TEST(Well, TheMapButtonLeadsToTheMap)
{
    AtWell s;
    s.enterIdle();
    s.g.host().tap("root.GameScene.map_btn");
    s.g.frames(1);
    EXPECT_EQ(s.g.scenes().currentClass(), "MapScene");
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_TRUE(s.g.started("MapScene"));
}
