// The order detail card opened from the order list of a location.
#include "game/app/LocationRun.h"

#include "game/popups/Order_Detail_pop.h"
#include "game/scenes/MustItemList.h"
#include "game/scenes/OrderListContainer.h"

TEST(LocationOrderDetail, ASlotOfTheOrderListOpensTheCardWhichTheSceneStepsAndReleases)
{
    LocationRun r;
    r.openOrder(1); // materials 3, 1 and 6
    r.enter(1);
    r.g.frames(30);
    r.tapAt(r.scene()->listMC->slot(2));
    r.g.frames(2);
    auto* card = dynamic_cast<Order_Detail_pop*>(r.g.main().call_OrderDetailPop());
    ASSERT_TRUE(card->startFlg) << "the tapped slot's card";
    EXPECT_EQ(card->shownOrder(), 1);
    EXPECT_EQ(card->shownSlot(), 2);
    EXPECT_TRUE(card->myUser.is(r.scene()));
    ASSERT_TRUE(r.g.runUntil([&] { return card->currentFrame() == Order_Detail_pop::OPEN_STOP_FRAME; }, 30))
        << "the scene steps the card";

    plat::Point close = card->findByPath("_dialog.close_btn")->localToGlobal({0, 0});
    r.g.host().tap(close.x, close.y);
    ASSERT_TRUE(r.g.runUntil([&] { return card->startFlg == 0; }, 30));
    EXPECT_FALSE(card->visible());

    // Opened again and left open, it goes with the scene that opened it.
    r.tapAt(r.scene()->listMC->slot(1));
    r.g.frames(2);
    ASSERT_TRUE(card->startFlg);
    r.g.main().sceneController->toScene("MapScene");
    ASSERT_TRUE(r.g.finishChange());
    EXPECT_FALSE(card->startFlg);
    EXPECT_FALSE(card->myUser.get());
}
