// The location scene's own notices: the monologue and the first-find card.
#include "LocationRun.h"

#include "game/popups/Dokuhaku_pop.h"
#include "game/popups/FindItem_pop.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

namespace {

TEST(LocationNotices, TheMonologueIgnoresATapWhileOpeningThenFadesForTwelveFrames)
{
    LocationRun r;
    r.enter(1);
    Dokuhaku_pop& m = *r.scene()->monologue();
    m._start(LocationScene::QUALIFIED_LINE);
    EXPECT_EQ(m.child<plat::TextField>("_in.in_txt")->text(), LocationScene::QUALIFIED_LINE);
    r.g.frames(2);
    r.g.host().tap(320, 300);
    r.g.frames(1);
    EXPECT_NE(m.statsFlg, 3) << "a tap during the opening does nothing";
    ASSERT_TRUE(r.g.runUntil([&] { return m.statsFlg == 2; }, 20));
    r.shot("monologue");
    EXPECT_TRUE(r.scene()->busy) << "modal while open";
    r.g.host().tap(320, 300);
    r.g.frames(1);
    int frames = 0;
    while (m.startFlg == 1 && frames < 40) {
        r.g.frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
}

TEST(LocationNotices, AFirstPickUpOpensItsCardOnceAndTheDeletedSceneReleasesIt)
{
    LocationRun r;
    r.findCards = true;
    for (int m = 1; m <= r.pro().SOZAI_NUMS; ++m)
        r.save().setNewItemViewLogs(m, 0);
    r.enter(1);
    r.lightUp();
    r.g.frames(30);
    r.tapObject(1);
    ASSERT_TRUE(r.idle(1));
    ASSERT_TRUE(r.landed());
    int material = r.stage()->lyingItems().front()->material();
    r.tapAt(r.stage()->lyingItems().front().get());
    FindItem_pop& card = *r.scene()->findCard();
    ASSERT_TRUE(r.g.runUntil([&] { return card.startFlg == 1; }, 30));
    const SozaiMasta& rec = r.pro().sozaiDataBase[static_cast<size_t>(material)];
    r.g.frames(20);
    r.shot("find-card");
    EXPECT_EQ(card.itemNo, material);
    EXPECT_NE(card.child<plat::TextField>("_dialog.detail_box.name_txt")->text().find(rec.getName()), std::string::npos);
    EXPECT_EQ(card.child<plat::TextField>("_dialog.detail_box.det_txt")->text(), rec.getDetail());
    EXPECT_EQ(r.save().getNewItemViewLogs(material), 1) << "marked as viewed when shown";
    r.scene()->_delete();
    EXPECT_EQ(r.scene()->findCard(), nullptr);
}

} // namespace
