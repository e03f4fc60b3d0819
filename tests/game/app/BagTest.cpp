// The bag in the whole game: opened from a location's bag button, its pages,
// stock and detail card, and phenomenon 4 that takes it over.
#include "LocationRun.h"

#include "game/frame/Main.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/KaikiLogState.h"
#include "game/popups/Bag_pop.h"
#include "game/scenes/IchiranItemMC.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

namespace {

// Drives the one bag that Main holds through taps on the scene's button and on the bag's own
// parts. open() returns only once the list can be used, and close() only once the bag has dropped
// its start flag, so a test may change the save between the two and see the effect at the next
// opening. Paths given to in() start below bagMC._in; the close button and the detail card lie
// outside that clip and are reached from bag() itself.
struct BagRun : LocationRun {
    Bag_pop& bag() { return *dynamic_cast<Bag_pop*>(g.main()._bag_btn()); }
    plat::DisplayObject* in(const char* path) { return bag().child<plat::MovieClip>("bagMC")->child(std::string("_in.") + path); }

    /** Taps the scene's bag button and waits until the list is shown (or, with eyes, until the player took it). */
    void open()
    {
        tapAt(scene()->bag_btn);
        // Both flags are needed: startFlg says that the bag is open, while pop_statsFlg tells the
        // list (2) from the detail card (3).
        ASSERT_TRUE(g.runUntil([&] { return bag().startFlg == 1 && bag().pop_statsFlg == 2; }, 60));
    }
    void close()
    {
        g.frames(8); // the close button answers once it has come in
        tapAt(bag().child("close_animation._in.close_btn"));
        ASSERT_TRUE(g.runUntil([&] { return bag().startFlg == 0; }, 20));
    }
    // The path is resolved from root, which has to be a container; the detail card's fields are
    // read this way from its "_in" clip.
    std::string text(plat::DisplayObject* root, const char* path) { return dynamic_cast<plat::Container*>(root)->child<plat::TextField>(path)->text(); }
};

TEST(Bag, PagesShowNineMaterialsEachWithArrowsDotsAndTheKindsCollected)
{
    BagRun r;
    // Two kinds with six pieces between them: the collected line below must count kinds, so it
    // reads 2 and not 6.
    r.save().setHaveItemLogs(2, 5);
    r.save().setHaveItemLogs(29, 1);
    r.enter(1);
    r.open();
    Bag_pop& b = r.bag();
    int n = r.pro().SOZAI_NUMS;
    ASSERT_EQ(n, 30) << "the cases below are for the game's 30 materials";
    // Nine cells a page make 30 materials fill three pages and leave 30 - 27 = 3 for a fourth.
    EXPECT_EQ(b.pageMax(), 4);
    EXPECT_EQ(b.dotCount(), 4);
    r.g.frames(8);
    r.shot("bag-page1");
    EXPECT_EQ(r.text(r.in("shuruiMC"), "shurui_txt"), "集めた素材　2／30種類");
    struct Page {
        int page;
        int firstMaterial, shownCells;
        bool left, right;
    };
    // Each page starts at 9 * (page - 1) + 1, so page 4 starts at 28 and shows 28, 29 and 30. The
    // arrow that would lead past either end is hidden.
    for (const Page& p : {Page{1, 1, 9, false, true}, Page{2, 10, 9, true, true}, Page{3, 19, 9, true, true}, Page{4, 28, 3, true, false}}) {
        SCOPED_TRACE(p.page);
        EXPECT_EQ(b.pageNo(), p.page);
        int shown = 0;
        for (int i = 1; i <= Bag_pop::CELLS; ++i)
            if (b.cell(i)->visible()) {
                ++shown;
                // Cells count from 1, hence the - 1: cell 9 of page 3 holds 19 + 9 - 1 = 27.
                EXPECT_EQ(b.cell(i)->getLoadIndex(), p.firstMaterial + i - 1);
            }
        EXPECT_EQ(shown, p.shownCells);
        EXPECT_EQ(r.in("left_btn")->visible(), p.left);
        EXPECT_EQ(r.in("right_btn")->visible(), p.right);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(dynamic_cast<plat::MovieClip*>(r.in(("four_dots.dot" + std::to_string(k)).c_str()))->currentLabel(),
                      k == p.page ? "onFrame" : "offFrame");
        // Page 4 has no right arrow to tap, so the loop ends with the bag still there, which the
        // checks after it build on.
        if (p.right) {
            r.tapAt(r.in("right_btn"));
            r.g.frames(1);
        }
    }
    // Clamped at the last page, and reopened where it was closed.
    b.setPageNo(9);
    EXPECT_EQ(b.pageNo(), 4);
    r.close();
    r.open();
    EXPECT_EQ(b.pageNo(), 4);
    EXPECT_TRUE(r.in("item2")->visible());
    // Second cell of page 4: 28 + 1 = 29, the other material collected above.
    EXPECT_EQ(dynamic_cast<IchiranItemMC*>(r.in("item2"))->getLoadIndex(), 29);
}

TEST(Bag, DetailCardShowsTheCurrentTotalAndSharesNameAndDescription)
{
    BagRun r;
    // Only material 2 is collected, so cell 1 of the first page stands for the refused case and
    // cell 2 for the one with a card.
    r.save().setHaveItemLogs(2, 5);
    r.enter(1);
    r.open();
    Bag_pop& b = r.bag();
    auto* dialog = b.child<plat::MovieClip>("_dialog");
    // A material never collected: "deny", no card.
    int denies = r.plays("deny");
    r.tapAt(b.cell(1));
    r.g.frames(3);
    EXPECT_EQ(r.plays("deny"), denies + 1);
    EXPECT_EQ(b.pop_statsFlg, 2);
    EXPECT_FALSE(dialog->visible());

    const SozaiMasta& rec = r.pro().sozaiDataBase[2];
    r.tapAt(b.cell(2));
    ASSERT_TRUE(r.g.runUntil([&] { return b.pop_statsFlg == 3; }, 5));
    r.g.frames(10);
    r.shot("bag-card");
    EXPECT_TRUE(dialog->visible());
    plat::DisplayObject* card = dialog->child("_in");
    EXPECT_EQ(r.text(card, "targetMC.name_txt"), rec.getName());
    EXPECT_EQ(r.text(card, "collectMC.collect_txt"), "これまでに集めた数　5個");
    // The material stores only the number of its place; the name shown comes from that place's own
    // record.
    EXPECT_EQ(r.text(card, "getbyMC.getby_txt"), r.pro().getLocateData(rec.getFromArea()).getAreaName() + "で見つかる");
    EXPECT_EQ(r.text(card, "detailBox.detail_txt"), rec.getDetail());
    r.g.frames(10);
    r.tapAt(dialog->child("_in.tw_btn"));
    r.g.frames(1);
    // The shared text is the name and the description on two lines, without the collected total or
    // the place.
    EXPECT_EQ(b.shareText(), rec.getName() + "\n" + rec.getDetail());
    r.tapAt(dialog->child("_in.close_btn"));
    r.g.frames(2);
    EXPECT_EQ(b.pop_statsFlg, 2);
    EXPECT_FALSE(dialog->visible());

    // The total grew since: the card of the next opening shows it.
    r.close();
    // Changed while the bag is closed, so the new total can reach the card only if it is read
    // again rather than kept from the first opening.
    r.save().setHaveItemLogs(2, 7);
    r.open();
    r.tapAt(b.cell(2));
    ASSERT_TRUE(r.g.runUntil([&] { return b.pop_statsFlg == 3; }, 5));
    // card was fetched during the first opening; reading it here relies on the bag reusing the
    // same dialog clip.
    EXPECT_EQ(r.text(card, "collectMC.collect_txt"), "これまでに集めた数　7個");
}

TEST(Bag, ALeavingSceneClosesTheBagItOpened)
{
    BagRun r;
    r.enter(1);
    r.open();
    // Called directly, with no frame run before the checks: the bag has to be closed by the time
    // _delete() returns.
    r.scene()->_delete();
    EXPECT_EQ(r.bag().startFlg, 0);
    EXPECT_FALSE(r.bag().visible());
}

TEST(Bag, AReplayRequestOfFourShowsTheEyesUntilTheCloseButtonEndsIt)
{
    BagRun r;
    r.save().regist_kaikiNo = 4;
    r.enter(1);
    // Tapped by hand instead of through open(), because the next checks look at the state one
    // frame after the tap, before the player has taken over.
    r.tapAt(r.scene()->bag_btn);
    Bag_pop& b = r.bag();
    r.g.frames(1);
    EXPECT_EQ(r.save().regist_kaikiNo, 0) << "consumed by the opening";
    EXPECT_EQ(r.save().getKaikiLog(4), KaikiLogState::KAIKI_LOG_HASSEI) << "saved at once";
    auto* eyes = b.child<plat::MovieClip>("bagMC._in.eyesMC");
    EXPECT_TRUE(eyes->visible());
    for (int i = 1; i <= Bag_pop::CELLS; ++i)
        EXPECT_FALSE(b.cell(i)->visible());
    // Two objects take part: the shared player reports that it runs, and the bag's sp_startFlg
    // that it has handed itself over. Both must hold before playNo means anything here.
    ASSERT_TRUE(r.g.runUntil([&] { return Except_pop::shared().startFlg == 1 && b.sp_startFlg == 1; }, 60));
    EXPECT_EQ(Except_pop::shared().playNo, 4);
    r.g.frames(20);
    r.shot("bag-eyes");
    EXPECT_EQ(b.kaikiHasseiFlg, 0);
    r.g.frames(10);
    EXPECT_TRUE(b.startFlg == 1);
    // More than the eight frames that close() waits for have already passed, so the button can be
    // tapped at once.
    r.tapAt(b.child("close_animation._in.close_btn"));
    ASSERT_TRUE(r.g.runUntil([&] { return b.startFlg == 0; }, 10));
    EXPECT_EQ(b.sp_startFlg, 0);
    EXPECT_FALSE(eyes->visible());
}

} // namespace
