// Whole playthroughs of the shipped content through the save state alone: at
// each step take an order, collect its materials, deliver it, announce the
// unlocked locations; after the last step the ending plays and the game is
// cleared. The special orders decide the ending.
#include "DataFixture.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"

#include <gtest/gtest.h>

namespace {

struct Playthrough : ::testing::Test {
    fixture::TempDir dir;
    Pro pro{fixture::shippedTexts()};
    std::unique_ptr<plat::PersistentStore> store = dir.openStore();
    int interstitialOn = 0;
    Savedata sd{pro, *store, {.onFirstProgress = [this] { ++interstitialOn; }}};

    // The wish choice: an order is locked until the clears are reached and its prerequisite was ever delivered.
    bool choosable(int order) const
    {
        const OrderData* o = pro.getOrder(order);
        return sd.getGameClearCnt() >= o->getUnlockGameClearCount() && sd.checkContainHistory(o->getMustHistoryStoryNo());
    }

    /** Plays one playthrough; at the last step takes `lastOrder` (0: the step's first order). Returns the ending. */
    int play(int lastOrder)
    {
        for (int step = 1; step <= pro.HISTORY_LIMIT; ++step) {
            EXPECT_EQ(sd.story_step(), step);
            const std::vector<int>& offered = pro.storyOrderMasta.getHasseiOrder(step);
            int order = step == pro.HISTORY_LIMIT && lastOrder ? lastOrder : offered.at(0);
            EXPECT_TRUE(choosable(order)) << "order " << order << " at step " << step;
            sd.setOrderNo(order);
            sd._save("依頼を受けた");

            const OrderData* o = pro.getOrder(order);
            for (int s = 1; s <= o->getShuruiNum(); ++s) {
                int m = o->getSozaiIndex(s);
                int home = pro.sozaiDataBase[m].getFromArea();
                EXPECT_GT(sd.getAreaKaihouLogs(home), 0) << "order " << order << " wants material " << m << " of locked location " << home;
                EXPECT_EQ(sd.checkItemNecessaryAmount(m), 0);
                for (int picked = 0; picked < o->getSozaiKosuu(s); ++picked) {
                    sd.setSozaiStock(m, sd.getSozaiStock(m) + 1);
                    sd.setHaveItemLogs(m, sd.getHaveItemLogs(m) + 1);
                    sd._save("素材を拾った");
                }
                EXPECT_EQ(sd.checkItemNecessaryAmount(m), 1);
            }
            EXPECT_TRUE(sd.checkOrderQualified());

            // The delivery, as the well makes it.
            sd.addNewHistory(sd.orderNo());
            sd.setOrderClearList(order, 1);
            for (int s = 1; s <= o->getShuruiNum(); ++s)
                sd.setSozaiStock(o->getSozaiIndex(s), sd.getSozaiStock(o->getSozaiIndex(s)) - o->getSozaiKosuu(s));
            sd.setOrderNo(0);
            sd._save("納品");
            EXPECT_FALSE(sd.checkOrderQualified());

            for (int area = sd.checkUnlockNewArea(); area; area = sd.checkUnlockNewArea()) {
                EXPECT_LT(step, pro.HISTORY_LIMIT) << "a location opened by the last delivery would never be announced";
                sd.setAreaKaihouLogs(area, 1);
                sd._save("エリア解放");
            }
        }
        EXPECT_EQ(sd.story_step(), pro.HISTORY_LIMIT + 1);
        int ending = sd.getEndingNo();
        sd.setMementoMainStoryPlayFlg(ending);
        sd.setMainStoryClearFlg(ending, 1);
        sd._save("エンディング");

        // The game-clear card closes: count the clear, start a new playthrough.
        sd.setGameClearCnt(sd.getGameClearCnt() + 1);
        sd.toHistoryReset();
        sd._save("ゲームクリア");
        return ending;
    }
};

TEST_F(Playthrough, SpecialOrdersChooseTheEnding)
{
    EXPECT_FALSE(choosable(32)) << "order 32 needs a clear";
    EXPECT_EQ(play(0), 12) << "no special order: the first ending";
    EXPECT_EQ(interstitialOn, 1) << "switched on at the first progress only";
    for (int a = 1; a <= 10; ++a) EXPECT_GT(sd.getAreaKaihouLogs(a), 0) << "location " << a << " opened in the first playthrough";

    EXPECT_FALSE(choosable(33)) << "order 33 needs two clears and order 32";
    EXPECT_EQ(play(32), 13);
    EXPECT_EQ(play(33), 14);
    EXPECT_EQ(play(0), 14) << "order 33 once delivered keeps the last ending";
    EXPECT_EQ(sd.getGameClearCnt(), 4);

    // What a later launch reads from disk.
    store.reset();
    auto reopened = dir.openStore();
    Pro pro2(fixture::shippedTexts());
    Savedata again(pro2, *reopened);
    EXPECT_EQ(again.getGameClearCnt(), 4);
    EXPECT_EQ(again.story_step(), 1);
    for (int e : {12, 13, 14}) EXPECT_EQ(again.getMainStoryClearFlg(e), 1) << "ending " << e;
    EXPECT_EQ(again.getOrderClearList(33), 1);
    for (int m = 1; m <= 30; ++m) EXPECT_EQ(again.getSozaiStock(m), 0) << "every delivery took its materials";
    EXPECT_EQ(reopened->getInt("op"), 1);
}

} // namespace
