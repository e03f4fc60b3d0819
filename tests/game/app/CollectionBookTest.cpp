// The collection book of phenomena in the notebook, tapped as a player would:
// its pages, its rows by log state, its condition and replay dialogs.
#include "NotebookFixture.h"

#include "game/data/KaikiMasta.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SceneController.h"
#include "game/phenomena/Joken_pop.h"
#include "game/phenomena/KaikiRegist_pop.h"
#include "game/phenomena/Kaiki_pop.h"
#include "platform/core/Error.h"
#include "platform/display/MovieClip.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/text/TextField.h"

namespace {

// Opens the book on construction, by the notebook's button. Tests that check rows after changing
// the log therefore close and reopen it first. Each open() fetches the book pointer anew and ends
// by clearing the audio events, so plays() counts only what a test does afterwards.
struct AtBook : AtNotebook {
    Kaiki_pop* book = nullptr;
    AtBook() { open(); }
    void open()
    {
        tap(note->child("kaiki_btn"));
        book = note->book();
        EXPECT_EQ(book->startFlg, 1);
        // Lets the opening play out before the events are cleared; otherwise its sounds would be
        // counted in the tests.
        g.frames(10);
        g.host().audio().clearEvents();
    }
    void close()
    {
        tap(book->child("close_btn"));
        g.frames(1);
        EXPECT_EQ(book->startFlg, 0);
    }
    // Rows are numbered 1 to 6 within the page, not by phenomenon: on page 4, row 1 is phenomenon
    // 19.
    plat::MovieClip* row(int i) const { return book->child<plat::MovieClip>("listMC" + std::to_string(i)); }
    std::string title(int i) const { return row(i)->child<plat::TextField>("title_txt")->text(); }
    bool isNew(int i) const { return row(i)->child("newMC")->visible(); }
    std::string dot(int i) const { return book->child<plat::MovieClip>("dotsMC.dot" + std::to_string(i))->currentLabel(); }
    /** Taps a row and steps until its dialog has played its opening. */
    void openRow(int i)
    {
        tap(row(i));
        g.frames(12);
    }
};

} // namespace

TEST(CollectionBook, FourPagesOfSixWithDotsAndArrows)
{
    AtBook b;
    // With six rows a page, 19 = 3 * 6 + 1 is the first entry of page 4, so that page shows one
    // known title next to an unknown one.
    b.save().setKaikiLog(19, 3);
    b.close();
    b.open();
    // Twenty phenomena fill three pages of six and leave two for a fourth.
    ASSERT_EQ(b.book->maxPage(), 4);
    plat::DisplayObject* left = b.book->child("left_btn");
    plat::DisplayObject* right = b.book->child("right_btn");
    EXPECT_FALSE(left->visible());
    EXPECT_TRUE(right->visible());
    EXPECT_EQ(b.dot(1), "onFrame");
    EXPECT_EQ(b.dot(2), "offFrame");

    // Three taps lead from page 1 to page 4, each with its own "putglass".
    for (int i = 0; i < 3; ++i)
        b.tap(right);
    EXPECT_EQ(b.book->pageNo(), 4);
    EXPECT_EQ(b.plays("putglass"), 3);
    EXPECT_TRUE(left->visible());
    EXPECT_FALSE(right->visible());
    EXPECT_EQ(b.dot(4), "onFrame");
    EXPECT_EQ(b.dot(1), "offFrame");
    EXPECT_EQ(b.title(1), b.pro().getKaikiMasta(19).getTitle());
    EXPECT_EQ(b.title(2), Kaiki_pop::UNKNOWN_TITLE);
    // Only 19 and 20 are left for this page, so rows 3 to 6 must be hidden rather than show an
    // unknown title.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(b.row(i)->visible(), i <= 2) << "row " << i << " of page 4";
    // A page past the end is clamped to the last one.
    b.book->setPageNo(9);
    EXPECT_EQ(b.book->pageNo(), 4);

    b.close();
    b.open();
    EXPECT_EQ(b.book->pageNo(), 4) << "kept between openings";
    b.tap(left);
    EXPECT_EQ(b.book->pageNo(), 3);
    EXPECT_TRUE(b.row(6)->visible());
    EXPECT_TRUE(right->visible());

    // The page number outlives a closing but not a new visit. open() fetches the book again after
    // this, and the arrows taken above are not used any more.
    b.enter(); // a new visit
    b.open();
    EXPECT_EQ(b.book->pageNo(), 1);
}

TEST(CollectionBook, RowsFollowTheLogAndClosingTurnsShownIntoSeen)
{
    AtBook b;
    b.close();
    // One phenomenon for each log state: 0 not met, 1 with its result card pending, 2 shown but
    // not yet seen in the book, 3 seen.
    const int logs[] = {0, 1, 2, 3};
    for (int k = 1; k <= 4; ++k)
        b.save().setKaikiLog(k, logs[k - 1]);
    // Stores these states before the book opens, which gives the reload at the end a known
    // starting point.
    b.save()._save("テストの怪異");
    b.open();
    struct Row {
        bool titled;
        bool isNew;
    };
    // A title appears from state 1 on, while the new mark belongs to states 1 and 2 only.
    const Row rows[] = {{false, false}, {true, true}, {true, true}, {true, false}};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(b.title(i), rows[i - 1].titled ? b.pro().getKaikiMasta(i).getTitle() : Kaiki_pop::UNKNOWN_TITLE) << i;
        EXPECT_EQ(b.isNew(i), rows[i - 1].isNew) << i;
        EXPECT_EQ(b.row(i)->currentFrame(), i % 2 == 0 ? 1 : 2) << "alternate looks";
    }
    // Every state but 0 counts as met, so the four logs above give 3.
    EXPECT_EQ(b.book->child<plat::TextField>("collectBox.in_txt")->text(), "出会った怪異　３／２０");

    b.close();
    // Closing moves only 2 to 3; the other states stay as they were.
    const int after[] = {0, 1, 3, 3};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(b.save().getKaikiLog(k), after[k - 1]) << "a pending result card keeps its 1";
    b.open();
    EXPECT_FALSE(b.isNew(3));
    EXPECT_TRUE(b.isNew(2));

    // Reloading drops what was changed in memory since the _save() above, so phenomenon 3 falls
    // back from 3 to 2.
    b.save()._load();
    EXPECT_EQ(b.save().getKaikiLog(3), 2) << "the seen marks wait for the next save";
}

TEST(CollectionBook, AnUnmetRowShowsItsConditionAndItsCloseAnswersAtOnce)
{
    AtBook b;
    b.tap(b.row(2));
    b.g.frames(1);
    Joken_pop* joken = b.book->jokenPop();
    EXPECT_EQ(joken->startFlg, 1);
    EXPECT_TRUE(b.book->busy);
    EXPECT_EQ(joken->loadNo(), 2);
    EXPECT_EQ(joken->child<plat::TextField>("_dialog.jokenMC.joken_txt")->text(), b.pro().getKaikiMasta(2).getJokenString());
    EXPECT_TRUE(joken->child("_dialog._in.eyeMC1")->visible()) << "the eyes watch without ads";

    b.tap(joken->child("_dialog._in.close_btn")); // still opening
    EXPECT_EQ(joken->startFlg, 0);
    // One for the tap on the row and one for the close button; the sound of opening the book was
    // cleared in open().
    EXPECT_EQ(b.plays("putglass"), 2);
    EXPECT_EQ(b.book->startFlg, 1) << "back to the book";
    EXPECT_EQ(b.save().regist_kaikiNo, 0);
}

TEST(CollectionBook, TheReplayDialogFilesOnYesOnlyAndTheBookLeavesForThePlace)
{
    AtBook b;
    int kaiki = 3; // at the branch school (place 2)
    // Ties the test to the game's data: the map icon's frame and the place travelled to are both
    // checked against 2 below.
    ASSERT_EQ(b.pro().getKaikiMasta(kaiki).getHasseiAreaNo(), 2);
    // Set with the book already open and not reopened: the tap on the row goes by the log as it is
    // then.
    b.save().setKaikiLog(kaiki, 3);
    b.tap(b.row(kaiki));
    KaikiRegist_pop* regist = b.book->registPop();
    EXPECT_EQ(regist->startFlg, 1);
    EXPECT_EQ(regist->child<plat::TextField>("_dialog.titleMC.title_txt")->text(), b.pro().getKaikiMasta(kaiki).getTitle());
    EXPECT_EQ(regist->child<plat::MovieClip>("_dialog.mapIcon")->currentFrame(), 2);
    EXPECT_FALSE(regist->child("_dialog.mapIcon.markMC")->visible());

    // Drops the sound of the row's tap, so that a count of 0 proves the early yes was silent.
    b.g.host().audio().clearEvents();
    b.tap(regist->child("_dialog.yes_btn")); // during the opening
    // Long enough for the opening to end, which also shows that the early tap is not remembered
    // and carried out later.
    b.g.frames(12);
    EXPECT_EQ(b.plays("putglass"), 0) << "ignored without a sound";
    EXPECT_EQ(regist->startFlg, 1);
    EXPECT_EQ(b.save().regist_kaikiNo, 0);

    b.tap(regist->child("_dialog.no_btn"));
    b.g.frames(1);
    EXPECT_EQ(regist->startFlg, 0);
    EXPECT_EQ(b.save().regist_kaikiNo, 0) << "no files nothing";
    // Together with the frame above this is more than the two frames in which yes closes the book
    // further down, so a wrongly started departure would show.
    b.g.frames(2);
    EXPECT_EQ(b.book->startFlg, 1) << "and the book stays";

    // Goes through openRow() this time, because yes is ignored until the dialog has finished
    // opening.
    b.openRow(kaiki);
    b.tap(regist->child("_dialog.yes_btn"));
    b.g.frames(2);
    EXPECT_EQ(b.save().regist_kaikiNo, kaiki);
    EXPECT_EQ(b.book->startFlg, 0) << "the book closes itself";
    ASSERT_TRUE(b.g.finishChange());
    EXPECT_TRUE(b.g.started("LocationScene"));
    EXPECT_EQ(b.g.main().selectLocateNo, 2);
}

TEST(CollectionBook, OpeningTheReplayDialogClearsAnEarlierRequest)
{
    AtBook b;
    b.save().setKaikiLog(1, 3);
    b.save().regist_kaikiNo = 7; // filed earlier, not yet played
    b.openRow(1);
    // Cleared by the opening alone; neither yes nor no has been tapped yet.
    EXPECT_EQ(b.save().regist_kaikiNo, 0);
    KaikiRegist_pop* regist = b.book->registPop();
    // Place 0 means no fixed place. It has no map frame of its own, so the icon goes to frame 98.
    ASSERT_EQ(b.pro().getKaikiMasta(1).getHasseiAreaNo(), 0);
    EXPECT_EQ(regist->child<plat::MovieClip>("_dialog.mapIcon")->currentFrame(), 98) << "anywhere shows the well";
}

TEST(CollectionBook, ABookWithFewerDotsThanPagesIsRefusedWhenMade)
{
    GameRun g; // the application object with the shipped twenty phenomena: four pages
    plat::SymbolLibrary lib;
    // Binds the real book class to the test's own symbol, so that its checks run against the
    // altered art.
    lib.bindClass<Kaiki_pop>("ThreeDotBook");
    lib.bindClass<Joken_pop>("Joken_pop");
    lib.bindClass<KaikiRegist_pop>("KaikiRegist_pop");
    // Loaded in addition to the text below, which uses rows, buttons and dots that it does not
    // define itself.
    lib.loadDirectory(std::string(WELL_SOURCE_DIR) + "/assets/art");
    // Everything but the dots is complete: six rows, both arrows, the close button and the two
    // dialogs. Only the fourth dot is absent, so the refusal can be traced to it.
    lib.loadText(R"({ "format": 1, "symbols": {
      "ThreeDots": { "kind": "clip", "layers": [ { "symbol": "KaikiDot", "name": "dot1" }, { "symbol": "KaikiDot", "name": "dot2" },
                                                  { "symbol": "KaikiDot", "name": "dot3" } ] },
      "ThreeDotBook": { "kind": "clip", "frames": 10, "layers": [
        { "symbol": "KaikiCollectBox", "name": "collectBox" }, { "symbol": "SettingCloseButton", "name": "close_btn" },
        { "symbol": "KaikiLeftButton", "name": "left_btn" }, { "symbol": "KaikiRightButton", "name": "right_btn" },
        { "symbol": "KaikiRow", "name": "listMC1" }, { "symbol": "KaikiRow", "name": "listMC2" }, { "symbol": "KaikiRow", "name": "listMC3" },
        { "symbol": "KaikiRow", "name": "listMC4" }, { "symbol": "KaikiRow", "name": "listMC5" }, { "symbol": "KaikiRow", "name": "listMC6" },
        { "symbol": "ThreeDots", "name": "dotsMC" }, { "symbol": "Joken_pop", "name": "joken_pop" },
        { "symbol": "KaikiRegist_pop", "name": "regist_pop" } ] } } })",
                 "three-dots.json");
    try {
        lib.create("ThreeDotBook");
        // Reached only if create() returns normally, which would mean that the book was accepted.
        FAIL() << "a fourth page would have no dot";
    } catch (const plat::DeveloperError& e) {
        // Looks for the clip's name, because a DeveloperError about something else must not pass
        // for this one.
        EXPECT_NE(std::string(e.what()).find("dotsMC"), std::string::npos) << e.what();
    }
}
