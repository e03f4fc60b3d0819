// A visit to the paddies played as a player plays it: light, taps, drops,
// pick-ups by touch and by slide, a break, growing back, and leaving.
#include "LocationRun.h"

#include "game/scenes/MustItemList.h"
#include "game/scenes/OrderListContainer.h"
#include "platform/core/Clock.h"
#include "platform/store/PersistentStore.h"

#include <climits>

namespace {

/** An order that asks for the paddies' first material. */
int paddyOrder(Pro& pro)
{
    for (int o = 1; o <= pro.ORDERS_NUM; ++o)
        if (const OrderData* d = pro.getOrder(o); d && d->checkContainOrderIndex(1) >= 1)
            return o;
    return 0;
}

struct Paddies : LocationRun {
    int order = 0;
    Paddies()
    {
        order = paddyOrder(pro());
        EXPECT_NE(order, 0);
        openOrder(order);
        enter(1);
        lightUp();
        g.frames(30); // past a first-visit villager's wait
    }
    /** Taps slot i once and lets its cycle end and its item land. */
    void hit(int i)
    {
        tapObject(i);
        EXPECT_TRUE(idle(i));
        EXPECT_TRUE(landed());
    }
    /** Stored stock, read back from the store. */
    int storedStock(int material)
    {
        save()._load();
        return save().getSozaiStock(material);
    }
    /** Stock as it is on the disk, read by a store of its own. */
    int diskStock(int material)
    {
        auto so = plat::StoreDirectory(g.host().storeDir()).open("omu");
        auto stocks = so->get("sozai_stocks");
        if (!stocks || !stocks->isArray() || stocks->asArray().size() <= static_cast<size_t>(material))
            return 0;
        return static_cast<int>(stocks->asArray()[static_cast<size_t>(material)].asNumber());
    }
};

} // namespace

TEST(LocationVisit, ATouchAndASlidePickItemsUpIntoTheOrderSlotAndTheStore)
{
    Paddies r;
    r.hit(1);
    ASSERT_EQ(r.stage()->lyingItems().size(), 1u);
    EXPECT_EQ(r.stage()->hp(1), 4);
    EXPECT_EQ(r.save().getAreaObjectHP(1, 1), 4) << "the hit point reaches the save state's memory";

    // A touch.
    int stock = r.save().getSozaiStock(1);
    plat::Ref<ItemObject> touched = r.stage()->lyingItems().front();
    r.tapAt(touched.get());
    r.g.frames(2);
    EXPECT_TRUE(r.stage()->lyingItems().empty());
    EXPECT_EQ(r.save().getSozaiStock(1), stock + 1);
    EXPECT_EQ(r.save().getHaveItemLogs(1), 1);
    EXPECT_EQ(r.plays("collect"), 1);
    EXPECT_EQ(r.storedStock(1), stock + 1);
    int slot = r.pro().getOrder(r.order)->checkContainOrderIndex(1);
    ASSERT_GE(slot, 1);
    plat::Point target = r.stagePoint(r.scene()->listMC->slot(slot));
    ASSERT_TRUE(r.g.runUntil([&] { return !touched->collectTween.isPlaying(); }, 40));
    plat::Point landed = r.stage()->localToGlobal({touched->x(), touched->y()});
    EXPECT_NEAR(landed.x, target.x, 1) << "it flies to the order's slot of its material";
    EXPECT_NEAR(landed.y, target.y, 1);
    EXPECT_NEAR(touched->scaleX(), 0.4, 0.01);
    ASSERT_TRUE(r.g.runUntil([&] { return r.stage()->flyingItems().empty(); }, 40)) << "the flight ends and is swept";
    EXPECT_EQ(r.scene()->collect_newItemIndexArray.size(), 0u) << "without its card the first find waits for the next pick-up";

    // A slide: pressed on the field beside it, then moved onto it.
    r.hit(1);
    ASSERT_EQ(r.stage()->lyingItems().size(), 1u);
    plat::Point at = r.stagePoint(r.stage()->lyingItems().front().get());
    r.g.host().press(at.x + 120, at.y + 60);
    r.g.frames(1);
    r.g.host().move(at.x + 60, at.y + 30);
    r.g.host().move(at.x, at.y);
    r.g.frames(1);
    r.g.host().release(at.x, at.y);
    r.g.frames(2);
    EXPECT_TRUE(r.stage()->lyingItems().empty());
    EXPECT_EQ(r.storedStock(1), stock + 2);
}

TEST(LocationVisit, AnItemStillFallingCannotBeTaken)
{
    Paddies r;
    r.tapObject(1);
    ASSERT_TRUE(r.idle(1));
    ASSERT_EQ(r.stage()->lyingItems().size(), 1u);
    auto item = r.stage()->lyingItems().front();
    ASSERT_TRUE(item->myTween.isPlaying());
    r.tapAt(item.get());
    r.g.frames(1);
    EXPECT_EQ(r.stage()->lyingItems().size(), 1u);
    ASSERT_TRUE(r.landed());
    r.tapAt(item.get());
    r.g.frames(1);
    EXPECT_TRUE(r.stage()->lyingItems().empty()) << "the same touch works once it has landed";
}

TEST(LocationVisit, TheFifthTapBreaksTheObjectWhichGrowsBackAfterItsCoolingTime)
{
    Paddies r;
    for (int k = 0; k < 5; ++k)
        r.hit(1);
    EXPECT_EQ(r.stage()->objectState(1), 0);
    EXPECT_EQ(r.plays("brokestone"), 1);
    EXPECT_TRUE(r.stage()->nokoriMC(1)->visible()) << "the countdown shows";
    EXPECT_FALSE(r.stage()->marker(1)->visible());
    int cool = r.save().getMustCoolTime(1, 1);
    EXPECT_GT(r.stage()->remainingSeconds(1), cool - 3) << "counting down from the material's cooling time";
    EXPECT_LE(r.stage()->remainingSeconds(1), cool);
    EXPECT_TRUE(r.stage()->shadowOf(r.stage()->fieldObject(1)->child("_in"))->visible()) << "the black shadow covers it";

    // Cooling objects take no taps; they only count as a touch of the background.
    r.tapObject(1);
    EXPECT_EQ(r.stage()->tapState(1), 0);

    int respawns = r.plays("respawn");
    auto& clock = r.g.host().clock();
    auto broke = static_cast<int64_t>(r.save().getAreaObjectTime(1, 1));
    clock.setWallMs(broke + (cool - 1) * 1000LL);
    r.g.frames(1);
    EXPECT_EQ(r.stage()->objectState(1), 0);
    EXPECT_EQ(r.stage()->remainingSeconds(1), 1);
    clock.setWallMs(broke + cool * 1000LL);
    r.g.frames(2);
    EXPECT_EQ(r.stage()->objectState(1), 1);
    EXPECT_EQ(r.stage()->hp(1), 5);
    EXPECT_EQ(r.plays("respawn"), respawns + 1);
    EXPECT_FALSE(r.stage()->nokoriMC(1)->visible());
}

TEST(LocationVisit, LeavingCreditsEveryItemStillLyingAndTheMapComesBack)
{
    Paddies r;
    r.hit(1);
    r.hit(3);
    r.tapObject(1); // the third item is still falling when the player leaves
    ASSERT_TRUE(r.idle(1));
    ASSERT_EQ(r.stage()->lyingItems().size(), 3u);
    int s1 = r.save().getSozaiStock(1), s3 = r.save().getSozaiStock(3);
    int collects = r.plays("collect");
    r.tapAt(r.scene()->findChild("back_btn"));
    ASSERT_TRUE(r.g.finishChange());
    EXPECT_EQ(r.storedStock(1), s1 + 2);
    EXPECT_EQ(r.storedStock(3), s3 + 1);
    EXPECT_EQ(r.plays("collect"), collects) << "credits on leaving make no sound";
    EXPECT_EQ(r.g.scenes().currentClass(), "MapScene");
    EXPECT_EQ(r.log.back(), "MapScene._fukki");
}

// Items still lying when the app is sent away are credited and saved then, so
// that ending the app loses nothing, but the field keeps them; whatever comes
// later (a pick-up, leaving, another suspension) does not credit them again.
TEST(LocationVisit, ItemsLyingAtASuspensionAreSavedOnceAndStayOnTheField)
{
    Paddies r;
    r.hit(1);
    r.hit(3);
    r.hit(1);
    auto lying = r.stage()->lyingItems();
    ASSERT_EQ(lying.size(), 3u);
    int s1 = r.save().getSozaiStock(1), s3 = r.save().getSozaiStock(3);
    int fog = r.scene()->collecting_cnt, fogShown = r.scene()->memento_apply_fog;
    int collects = r.plays("collect");

    r.g.suspend();
    EXPECT_EQ(r.diskStock(1), s1 + 2) << "credited and flushed at the suspension";
    EXPECT_EQ(r.diskStock(3), s3 + 1);
    r.g.suspend(); // a second notice before the resumption credits nothing more
    r.g.resume(10);
    r.g.frames(5);
    EXPECT_EQ(r.stage()->lyingItems(), lying) << "the same items lie where they lay";
    for (auto& item : lying)
        EXPECT_TRUE(item->visible() && item->parent() == r.stage());
    EXPECT_EQ(r.scene()->collecting_cnt, fog) << "the fog does not thicken";
    EXPECT_EQ(r.scene()->memento_apply_fog, fogShown);
    EXPECT_EQ(r.plays("collect"), collects);

    // Picked up afterwards: the player hears and sees it as any pick-up, the stock does not rise again.
    r.tapAt(lying[1].get());
    r.g.frames(2);
    EXPECT_EQ(r.stage()->lyingItems().size(), 2u);
    EXPECT_EQ(r.plays("collect"), collects + 1);
    EXPECT_EQ(r.scene()->collecting_cnt, fog + 1) << "the visit counts it";
    EXPECT_EQ(r.storedStock(3), s3 + 1);
    EXPECT_EQ(r.storedStock(1), s1 + 2);

    // A new item after the suspension is credited once, on leaving, with the banked ones not again.
    r.hit(1);
    ASSERT_EQ(r.stage()->lyingItems().size(), 3u);
    r.tapAt(r.scene()->findChild("back_btn"));
    ASSERT_TRUE(r.g.finishChange());
    EXPECT_EQ(r.storedStock(1), s1 + 3);
    EXPECT_EQ(r.storedStock(3), s3 + 1);
}

TEST(LocationVisit, APickUpWaitingAtASuspensionIsCreditedOnce)
{
    Paddies r;
    r.hit(1);
    ASSERT_EQ(r.stage()->lyingItems().size(), 1u);
    int s1 = r.save().getSozaiStock(1);
    int collects = r.plays("collect");
    // Taken, and the app goes away before the next frame (the touch goes straight in, not queued for a frame).
    plat::Point at = r.stagePoint(r.stage()->lyingItems().front().get());
    r.g.host().stage().input().pointerDown(at.x, at.y);
    r.g.host().stage().input().pointerUp(at.x, at.y);
    ASSERT_NE(r.stage()->collectItemIndex, 0);
    r.g.suspend();
    EXPECT_EQ(r.diskStock(1), s1 + 1);
    r.g.resume(10);
    r.g.frames(3);
    EXPECT_EQ(r.plays("collect"), collects + 1) << "the pick-up still sounds";
    EXPECT_EQ(r.storedStock(1), s1 + 1);
    r.tapAt(r.scene()->findChild("back_btn"));
    ASSERT_TRUE(r.g.finishChange());
    EXPECT_EQ(r.storedStock(1), s1 + 1);
}

// Pushed out, a banked item is a pick-up of the visit like one taken by hand:
// the fog thickens and the level is checked, but the stock does not rise again.
TEST(LocationVisit, ABankedItemPushedOutByASixthDropIsNotCreditedAgain)
{
    Paddies r;
    for (int k = 0; k < 5; ++k)
        r.hit(3);
    ASSERT_EQ(r.stage()->lyingItems().size(), 5u);
    int s3 = r.save().getSozaiStock(3);
    int logs3 = r.save().getHaveItemLogs(3);
    r.g.suspend();
    r.g.resume(10);
    r.g.frames(2);
    EXPECT_EQ(r.storedStock(3), s3 + 5);
    int fog = r.scene()->collecting_cnt;
    // The paddies' totals reach the next level; only a level check sees it.
    int need = r.pro().locationLvMasta.getMustExp(1, 1);
    r.save().setHaveItemLogs(1, need - r.save().getAreaHaveItemSUM(1));
    ASSERT_EQ(r.scene()->bgLoadedLv, 1);
    auto oldest = r.stage()->lyingItems().front();
    auto broke = static_cast<int64_t>(r.save().getAreaObjectTime(1, 3));
    r.g.host().clock().setWallMs(broke + r.save().getMustCoolTime(1, 3) * 1000LL);
    ASSERT_TRUE(r.g.runUntil([&] { return r.stage()->objectState(3) == 1; }, 10));
    r.hit(3);
    ASSERT_EQ(r.stage()->lyingItems().size(), 5u);
    EXPECT_NE(r.stage()->lyingItems().front(), oldest) << "pushed out";
    EXPECT_EQ(r.scene()->collecting_cnt, fog + 1) << "the visit counts it";
    EXPECT_EQ(r.scene()->memento_apply_fog, fog + 1) << "the fog thickens a step";
    EXPECT_EQ(r.scene()->bgLoadedLv, 2) << "the level is checked";
    EXPECT_EQ(r.save().getHaveItemLogs(3), logs3 + 5) << "the lifetime total does not rise again";
    EXPECT_EQ(r.storedStock(3), s3 + 5) << "it was in the stock already";
}

// Taken after a suspension and still in flight when the player leaves: the
// leaving credits what is left, but this one is in the stock already.
TEST(LocationVisit, ABankedItemInFlightWhenThePlayerLeavesIsNotCreditedAgain)
{
    Paddies r;
    r.hit(1);
    ASSERT_EQ(r.stage()->lyingItems().size(), 1u);
    int s1 = r.save().getSozaiStock(1);
    r.g.suspend();
    r.g.resume(10);
    r.g.frames(2);
    ASSERT_EQ(r.storedStock(1), s1 + 1);
    // The back button and the item taken in one frame (touches straight in):
    // the scene leaves before the frame that would count the pick-up.
    auto& input = r.g.host().stage().input();
    plat::Point back = r.stagePoint(r.scene()->findChild("back_btn"));
    input.pointerDown(back.x, back.y);
    input.pointerUp(back.x, back.y);
    plat::Point at = r.stagePoint(r.stage()->lyingItems().front().get());
    input.pointerDown(at.x, at.y);
    input.pointerUp(at.x, at.y);
    ASSERT_NE(r.stage()->collectItemIndex, 0);
    ASSERT_TRUE(r.stage()->collectItemBanked);
    ASSERT_TRUE(r.g.finishChange());
    EXPECT_EQ(r.g.scenes().currentClass(), "MapScene");
    EXPECT_EQ(r.storedStock(1), s1 + 1);
    EXPECT_EQ(r.save().getHaveItemLogs(1), 1);
}

TEST(LocationVisit, ClosingTheGameMidVisitSavesTheItemsStillLying)
{
    Paddies r;
    r.hit(1);
    r.hit(3);
    int s1 = r.save().getSozaiStock(1), s3 = r.save().getSozaiStock(3);
    r.g.host().notify(plat::LifecycleEvent::Exiting);
    ASSERT_TRUE(r.g.host().ended());
    EXPECT_EQ(r.diskStock(1), s1 + 1);
    EXPECT_EQ(r.diskStock(3), s3 + 1);
}

// A save edited to the largest counts: entering sums the paddies' totals for
// the level and a pick-up adds to them; neither may overflow or lose the count.
TEST(LocationVisit, APickUpOnASaveEditedToTheLargestCountsKeepsThem)
{
    LocationRun r;
    plat::PersistentStore& so = *r.g.main().so;
    auto edit = [&](const char* key, int material, int value) {
        plat::StoreValue::Array a = so.get(key)->asArray();
        a[static_cast<size_t>(material)] = plat::StoreValue(value);
        so.set(key, plat::StoreValue(std::move(a)));
    };
    edit("sozai_stocks", 1, INT_MAX);
    edit("haveItemLogs", 1, INT_MAX);
    edit("haveItemLogs", 2, 9);
    r.save()._load();
    r.enter(1);
    r.g.frames(2);
    EXPECT_EQ(r.scene()->total, INT_MAX);
    EXPECT_EQ(r.scene()->bgLoadedLv, 2) << "the totals are past the next level";
    r.scene()->toCollect(1);
    r.save()._load();
    EXPECT_EQ(r.save().getSozaiStock(1), INT_MAX);
    EXPECT_EQ(r.save().getHaveItemLogs(1), INT_MAX);
}
