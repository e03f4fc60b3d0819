// The material icon, the order-list slot and list, and the bag cell showing a
// saved state.
#include "WidgetFixture.h"

#include "game/data/OrderData.h"
#include "game/scenes/IchiranItemMC.h"
#include "game/scenes/MustItemList.h"
#include "game/scenes/OrderListContainer.h"
#include "game/scenes/SozaiMC.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"

namespace {

using Widgets = WidgetFixture;

// The cache hands out one BitmapData per material and size, and icons only point at it. The checks
// compare addresses, so an icon that copied the pixels would fail even with an identical picture.
TEST_F(Widgets, IconShowsTheSharedPictureCentredOnItsOrigin)
{
    auto icon = make<SozaiMC>("SozaiMC");
    EXPECT_EQ(icon->numChildren(), 0) << "the editor's content is removed";
    EXPECT_EQ(icon->getDataIndex(), -1);

    icon->setDataIndex(7);
    ASSERT_TRUE(icon->bitmap());
    EXPECT_EQ(icon->bitmap()->bitmapData(), cache->getSozaiImage(7).get()) << "the cached picture itself, never a copy";
    // Half of the 100 pixel picture, negated: the bitmap then spans -50 to 50 and the icon's own
    // origin is its centre.
    EXPECT_EQ(icon->bitmap()->x(), -50);
    EXPECT_EQ(icon->bitmap()->y(), -50);
    EXPECT_FALSE(icon->bitmap()->mouseEnabled());
    EXPECT_TRUE(icon->mouseEnabled()) << "the icon stays a tap target";

    icon->setDataIndex(7, true); // same material, other size: nothing changes
    EXPECT_EQ(icon->bitmap()->bitmapData()->width(), 100);

    // The header size needs a fresh icon: one that already stores 7 ignores the second argument,
    // as the call above shows.
    auto small = make<SozaiMC>("SozaiMC");
    small->setDataIndex(7, true);
    EXPECT_EQ(small->bitmap()->bitmapData(), cache->getSozaiImageForHeader(7).get());
    EXPECT_EQ(small->bitmap()->x(), -40);

    auto other = make<SozaiMC>("SozaiMC");
    other->setDataIndex(7);
    EXPECT_EQ(other->bitmap()->bitmapData(), icon->bitmap()->bitmapData());
    // Removing one icon drops its bitmap but must leave the BitmapData undisposed, because the
    // cache and the other icon still use it.
    icon->_remove();
    EXPECT_FALSE(icon->bitmap());
    EXPECT_FALSE(other->bitmap()->bitmapData()->disposed()) << "the shared picture stays usable";
    EXPECT_EQ(other->bitmap()->bitmapData()->width(), 100);
}

TEST_F(Widgets, IconWithoutAMaterialShowsNothing)
{
    // A fresh icon stores -1, so only 0 changes it; a picture shown first gives every index something to clear.
    struct Case { int index; bool pictureFirst; };
    // -30 has the magnitude of a real material (there are 30), so code that tests only for 0 and
    // -1, or drops the sign, is caught. A fresh icon with -1 is left out because nothing would
    // change.
    for (const Case& c : {Case{0, false}, Case{0, true}, Case{-1, true}, Case{-30, true}}) {
        SCOPED_TRACE(::testing::Message() << c.index << (c.pictureFirst ? " after a picture" : " on a fresh icon"));
        auto icon = make<SozaiMC>("SozaiMC");
        if (c.pictureFirst) {
            icon->setDataIndex(3);
            ASSERT_TRUE(icon->bitmap());
        }
        // The index is stored even when it names no material: after 3, setting -30 makes
        // getDataIndex return -30 while the bitmap is gone.
        icon->setDataIndex(c.index);
        EXPECT_EQ(icon->getDataIndex(), c.index);
        EXPECT_FALSE(icon->bitmap());
        EXPECT_EQ(icon->numChildren(), 0);
    }
}

TEST_F(Widgets, SlotCounterRefillsItsTemplate)
{
    auto slot = make<OrderListContainer>("OrderListContainer");
    auto* num = slot->child<plat::TextField>("numMC.num_txt");
    EXPECT_EQ(num->text(), "RRR/QQQ");
    slot->setStockAndBunbo(3, 5);
    EXPECT_EQ(num->text(), "3/5");
    // The second fill is the real check. Replacing RRR and QQQ in the current text would find
    // neither in "3/5" and leave it standing, so the slot has to start from the kept template each
    // time.
    slot->setStockAndBunbo(120, 15);
    EXPECT_EQ(num->text(), "120/15") << "plain digits, filled from the template again";
    slot->setDataIndex(2, true);
    EXPECT_EQ(slot->_in()->getDataIndex(), 2);
    // Removing the slot reaches through to the icon inside it, which lets go of its picture.
    slot->_remove();
    EXPECT_FALSE(slot->_in()->bitmap());
}

TEST_F(Widgets, OrderListShowsEmptyShortAndCompleteSlots)
{
    auto list = make<MustItemList>("MustItemList");
    pro->reload_listMC(*list);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(list->slot(i)->_in()->bitmap()) << i;
        EXPECT_FALSE(list->slot(i)->checkmark()->visible()) << i;
        EXPECT_FALSE(list->slot(i)->numMC()->visible()) << i;
    }
    EXPECT_EQ(list->title_txt()->text(), "");

    savedata->setOrderNo(1);
    const OrderData* order = pro->getOrder(1);
    // The stocks below are stored per material, so the three states need three different indices;
    // if two were equal, the later stock would overwrite the earlier one.
    int m1 = order->getSozaiIndex(1), m2 = order->getSozaiIndex(2), m3 = order->getSozaiIndex(3);
    savedata->setSozaiStock(m1, order->getSozaiKosuu(1));     // complete
    // If the order wants 4, the stock becomes 3 and the slot's counter reads "3/4".
    savedata->setSozaiStock(m2, order->getSozaiKosuu(2) - 1); // short by one
    savedata->setSozaiStock(m3, 0);                           // short
    pro->reload_listMC(*list);
    EXPECT_EQ(list->title_txt()->text(), order->getTitle());

    OrderListContainer* complete = list->slot(1);
    EXPECT_EQ(complete->_in()->getDataIndex(), m1);
    EXPECT_EQ(complete->_in()->bitmap()->bitmapData(), cache->getSozaiImageForHeader(m1).get()) << "header size";
    EXPECT_TRUE(complete->checkmark()->visible());
    // Checkmark and counter exclude each other: a filled slot shows only the mark, a short one
    // only the counter, and an empty one neither.
    EXPECT_FALSE(complete->numMC()->visible());

    OrderListContainer* shortSlot = list->slot(2);
    EXPECT_FALSE(shortSlot->checkmark()->visible());
    EXPECT_TRUE(shortSlot->numMC()->visible());
    EXPECT_EQ(shortSlot->child<plat::TextField>("numMC.num_txt")->text(),
              std::to_string(order->getSozaiKosuu(2) - 1) + "/" + std::to_string(order->getSozaiKosuu(2)));
    // A stock of zero is still written out as a digit, not left blank.
    EXPECT_EQ(list->slot(3)->child<plat::TextField>("numMC.num_txt")->text(), "0/" + std::to_string(order->getSozaiKosuu(3)));

    // The order delivered: back to three empty slots.
    savedata->setOrderNo(0);
    // The same list object is loaded a third time, so the reload must also clear the pictures,
    // marks and counters left by the order.
    pro->reload_listMC(*list);
    EXPECT_FALSE(list->slot(1)->_in()->bitmap());
    EXPECT_FALSE(list->slot(1)->checkmark()->visible());
    EXPECT_FALSE(list->slot(2)->numMC()->visible());
    // Slots count from 1 to 3; an index on either side gives null instead of a neighbouring slot.
    EXPECT_FALSE(list->slot(0));
    EXPECT_FALSE(list->slot(4));
}

TEST_F(Widgets, BagCellIsBuiltQuietAndUntouchable)
{
    auto cell = make<IchiranItemMC>("IchiranItemMC");
    for (const char* name : {"amountMC", "markerMC", "secretMC"}) EXPECT_FALSE(cell->child(name)->visible()) << name;
    for (const char* name : {"amountMC", "markerMC", "secretMC", "sozaiMC", "num_txt"})
        EXPECT_FALSE(cell->child(name)->mouseEnabled()) << name;
    // mouseEnabled covers only the object itself; mouseChildren must be off too, or something
    // inside the container could still receive the tap.
    for (const char* name : {"amountMC", "markerMC", "secretMC", "sozaiMC"})
        EXPECT_FALSE(cell->child<plat::Container>(name)->mouseChildren()) << name;
    // A bare icon starts at -1, so 0 shows that building the cell has already set its icon to no
    // material.
    EXPECT_EQ(cell->sozaiMC()->getDataIndex(), 0);
}

TEST_F(Widgets, BagCellShowsTheSavedStateOfItsMaterial)
{
    // Order 1 wants material m (of location 1) `need` times.
    const OrderData* order = pro->getOrder(1);
    const int m = order->getSozaiIndex(1), need = order->getSozaiKosuu(1);
    // With a need of 1 the "one short" row would have a stock of 0 and no longer test a partly
    // filled stock.
    ASSERT_GE(need, 2);
    // The flags have separate sources: secret follows everHad alone, marker follows whether the
    // open order names the material, and check or amount follows stock against need. Without an
    // order the last three stay off whatever the stock is.
    struct Case {
        const char* what;
        int everHad, stock, orderNo;
        bool secret, marker, check, amount;
        int missing;
    } cases[] = {
        {"never obtained, not wanted", 0, 0, 0, true, false, false, false, 0},
        {"never obtained, wanted", 0, 0, 1, true, true, false, true, need},
        {"enough in stock", need, need, 1, false, true, true, false, 0},
        {"one short", need, need - 1, 1, false, true, false, true, 1},
        {"more than enough", 99, need + 5, 1, false, true, true, false, 0},
        {"obtained, no order open", 5, 3, 0, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        savedata->setHaveItemLogs(m, c.everHad);
        savedata->setSozaiStock(m, c.stock);
        savedata->setOrderNo(c.orderNo);
        // The save is written before the cell gets its index, because setDataIndex turns the saved
        // state into what is visible. A new cell for each row keeps one row's state out of the
        // next. For a need of 3, "one short" gives "×2" and "あと1".
        auto cell = make<IchiranItemMC>("IchiranItemMC");
        cell->setDataIndex(m);
        auto* marker = cell->child<plat::MovieClip>("markerMC");
        EXPECT_EQ(cell->isSecret(), c.secret) << c.what;
        EXPECT_EQ(cell->getLoadIndex(), m);
        EXPECT_EQ(cell->child("secretMC")->visible(), c.secret) << c.what;
        EXPECT_EQ(cell->sozaiMC()->visible(), !c.secret) << c.what;
        EXPECT_EQ(cell->sozaiMC()->getDataIndex(), m) << "the picture is set also while hidden";
        EXPECT_EQ(cell->child<plat::TextField>("num_txt")->text(), "×" + std::to_string(c.stock)) << c.what;
        EXPECT_EQ(marker->visible(), c.marker) << c.what;
        // The marker's timeline runs only while it is shown; a hidden marker has to be stopped as
        // well.
        EXPECT_EQ(marker->isPlaying(), c.marker) << c.what;
        EXPECT_EQ(cell->child("checkIcon")->visible(), c.check) << c.what;
        EXPECT_EQ(cell->child("amountMC")->visible(), c.amount) << c.what;
        if (c.amount) {
            EXPECT_EQ(cell->child<plat::TextField>("amountMC.amount_txt")->text(), "あと" + std::to_string(c.missing)) << c.what;
        }
    }
    // A material the open order does not name shows no marker, mark or count.
    savedata->setOrderNo(1);
    int unwanted = 30;
    // Guards the choice of 30: should the order data ever name that material, the test stops here
    // instead of failing on the marker below.
    ASSERT_EQ(order->checkNecessary(unwanted), 0);
    auto cell = make<IchiranItemMC>("IchiranItemMC");
    cell->setDataIndex(unwanted);
    EXPECT_FALSE(cell->child("markerMC")->visible());
    EXPECT_FALSE(cell->child("checkIcon")->visible());
    EXPECT_FALSE(cell->child("amountMC")->visible());
}

TEST(WidgetContextUse, AWidgetBeforeTheServicesIsADeveloperError)
{
    // current() returns a reference, so this empties the context that widgets share. The test uses
    // plain TEST, without the fixture, to look at that empty state.
    WidgetContext::current() = WidgetContext{};
    EXPECT_THROW(WidgetContext::requireBitmapDataMaster(), plat::DeveloperError);
    EXPECT_THROW(WidgetContext::requireSavedata(), plat::DeveloperError);
}

} // namespace
