// The chapter and game-clear card, the unlock card and the congratulation card.
#include "PopupRun.h"

#include "game/data/Pro.h"
#include "game/popups/Break_pop.h"
#include "game/popups/Cleared_pop.h"
#include "game/popups/Story_pop.h"
#include "game/popups/Unlock_pop.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

namespace {

// A story and a card on one stage, stepped in the order the well uses. run must stay the first
// member, because the initialisers of story and card call it. The loop set in the constructor
// captures this, so a Chapter must stay where it was built.
struct Chapter {
    PopupRun run;
    Story_pop* story = run.add<Story_pop>("OrderMovie_pop", "story");
    Break_pop* card = run.add<Break_pop>("Break_pop", "card");
    Chapter()
    {
        // The well steps the story before the card and ends its frame while a story is open.
        run.setLoop([this] {
            story->play_loop();
            if (story->startFlg)
                return;
            // Reached only in frames where the story is not open. In the frame where the story
            // closes, the card already gets its step.
            card->play_loop();
        });
        // The card lies under the story, as in the well.
        run.find("card")->parent()->setChildIndex(run.find("card"), 0);
    }
    std::string title() const { return card->titleField()->text(); }
};

} // namespace

TEST(ChapterCard, WaitsBehindTheOrdersStoryThenShowsTheChapterJustFinished)
{
    Chapter c;
    c.run.save().addNewHistory(1); // the well has moved the story step on before the card
    c.story->_start(1, true);
    // The card is given no chapter; it takes it from the history in the save, so addNewHistory has
    // to come first.
    c.card->_start();
    EXPECT_TRUE(c.card->visible()) << "opened, under the story";
    EXPECT_NE(c.title().find("1日目"), std::string::npos) << "the chapter in ordinary digits";
    EXPECT_NE(c.title().find("第一章　夜行列車"), std::string::npos);
    c.run.frames(30);
    // Thirty frames leave the state at 1 because the open story ends the loop before the card's
    // step. The card object itself is visible by then, but its _dialog is not.
    EXPECT_EQ(c.card->state(), 1);
    EXPECT_FALSE(c.run.find("card._dialog")->visible()) << "nothing of the card shows before the story has ended";

    c.run.tap("story.skip_btn");
    // runUntil must give a count above zero here, so a story that never ends stops the test at
    // this line.
    ASSERT_GT(c.run.runUntil([&] { return c.story->endFlg == 1; }), 0);
    c.run.frames(1);
    EXPECT_EQ(c.card->state(), 2);
    EXPECT_TRUE(c.run.find("card._dialog")->visible());
    // Without ads: the title moves to -50 and no ad frame shows.
    EXPECT_DOUBLE_EQ(c.run.find("card._dialog._in.titleMC")->y(), Break_pop::TITLE_Y_WITHOUT_ADS);
    EXPECT_FALSE(c.run.find("card._dialog._in._waku")->visible());

    c.run.tap("card._dialog._in.close_btn");
    // The count runs on over the whole test, so the skip of the story is part of it.
    EXPECT_EQ(c.run.audio().playCount("putglass"), 2) << "the skip and the close";
    EXPECT_EQ(c.card->endFlg, 1);
    EXPECT_FALSE(c.card->startFlg);
    EXPECT_FALSE(c.card->visible()) << "a chapter card hides when it closes";
    EXPECT_EQ(c.card->specialFlg, 0);
}

TEST(ChapterCard, ALaterCallBeforeTheCardShowsRefillsIt)
{
    Chapter c;
    c.run.save().addNewHistory(1);
    c.card->_start();
    // No frame has run since the first _start, so the card has not shown yet and can still be
    // refilled. With step 4 in the history it moves from day 1 to day 2.
    c.run.save().addNewHistory(4);
    c.card->_start();
    EXPECT_NE(c.title().find("2日目"), std::string::npos) << "the last call is shown";
    EXPECT_NE(c.title().find("第二章　迎え火"), std::string::npos);
    const std::string ending = c.run.main().pro->mainStoryTitleMasta.getMainStoryTitle(12);
    c.card->_start_by_GameCleared(ending);
    // Only now does the card get a step; without an open story, one frame is enough to take the
    // last text given.
    c.run.frames(1);
    EXPECT_EQ(c.title(), ending + "\u3000～完～") << "the game-clear text replaces the chapter";
    EXPECT_EQ(c.card->specialFlg, 1);
}

TEST(ChapterCard, TheGameClearCardStaysOnScreenAfterItsClose)
{
    Chapter c;
    c.card->_start_by_GameCleared("終章　帰路");
    c.run.frames(2);
    c.run.tap("card._dialog._in.close_btn");
    EXPECT_EQ(c.card->endFlg, 1);
    EXPECT_FALSE(c.card->startFlg) << "the well goes on";
    EXPECT_TRUE(c.card->visible());
    EXPECT_TRUE(c.run.find("card._dialog")->visible());
    EXPECT_EQ(c.title(), "終章　帰路　～完～");
    // The card is still drawn and its button can still be tapped, so this proves that a finished
    // card ignores the tap: the sound count stays at 1.
    c.run.tap("card._dialog._in.close_btn");
    EXPECT_EQ(c.run.audio().playCount("putglass"), 1) << "its close is taken once";

    // It goes with its scene only: the change to the title leaves it drawn under the curtain.
    c.run.main().sceneController->toScene("TitleScene");
    c.run.frames(5);
    EXPECT_TRUE(c.card->visible());
}

TEST(UnlockCard, NameCardThenPanelThenCloseForTwoLocationsInTurn)
{
    PopupRun run;
    auto* card = run.add<Unlock_pop>("Unlock_pop", "unlock");
    // The same card object serves both locations, so the second round also checks that _start
    // resets everything the first one left behind.
    for (int area : {3, 4}) {
        SCOPED_TRACE("location " + std::to_string(area));
        card->_start(area);
        EXPECT_NE(run.textAt("unlock._in.unlock_txt").find(run.main().pro->getLocateData(area).getAreaName()), std::string::npos);
        // The details must match exactly, whereas the name is only searched for, as its field may
        // hold more text around it.
        EXPECT_EQ(run.textAt("unlock._dialog._in._dialog.detail_txt"), run.main().pro->getLocateData(area).getDetails());
        auto* icon = dynamic_cast<plat::MovieClip*>(run.find("unlock._dialog._in._dialog.mapIcon"));
        // The icon clip has one frame per location, and the location number is used directly as
        // the frame number.
        EXPECT_EQ(icon->currentFrame(), area);
        EXPECT_FALSE(icon->child("markMC")->visible());
        EXPECT_DOUBLE_EQ(run.find("unlock._dialog._in.midashiMC")->y(), Unlock_pop::HEADING_Y) << "without ads";
        EXPECT_DOUBLE_EQ(run.find("unlock._dialog._in._dialog")->y(), Unlock_pop::PANEL_Y);

        run.tap("unlock._in");
        EXPECT_EQ(card->state(), 1) << "a tap while the name card comes in does nothing";
        // The states passed are 1 while the name card comes in, 2 when it waits for a tap, 4 while
        // the panel opens and 5 when it can be closed.
        ASSERT_GT(run.runUntil([&] { return card->state() == 2; }), 0);
        run.tap("unlock._in");
        EXPECT_EQ(card->state(), 4) << "the panel opens in the same step";
        EXPECT_TRUE(run.find("unlock._dialog")->visible());
        run.tap("unlock._in");
        EXPECT_EQ(card->state(), 4) << "no close before the panel has opened";
        ASSERT_GT(run.runUntil([&] { return card->state() == 5; }), 0);
        EXPECT_EQ(card->currentFrame(), 2) << "the name card has closed backwards";
        run.tap("unlock._dialog._in._dialog"); // anywhere on the card
        EXPECT_EQ(card->endFlg, 1);
        EXPECT_FALSE(card->startFlg);
        // The card leaves endFlg at 1 for its caller to clear. Without this reset the check in the
        // second round would pass even if the card never closed.
        card->endFlg = 0;
    }
    // Two taps are taken for each location, one on the name card and one on the panel. The two
    // early taps must make no sound.
    EXPECT_EQ(run.audio().playCount("putglass"), 4);
}

TEST(UnlockCard, TheCloseButtonClosesOnce)
{
    PopupRun run;
    auto* card = run.add<Unlock_pop>("Unlock_pop", "unlock");
    card->_start(5);
    ASSERT_GT(run.runUntil([&] { return card->state() == 2; }), 0);
    run.tap("unlock._in");
    ASSERT_GT(run.runUntil([&] { return card->state() == 5; }), 0);
    // The button lies inside the card, so one tap reaches both. The expected 2 is one sound for
    // the name card and one for the close; a double close would make 3.
    run.tap("unlock._dialog._in.close_btn");
    EXPECT_EQ(card->endFlg, 1);
    EXPECT_EQ(run.audio().playCount("putglass"), 2) << "the button's tap is the card's tap too, but one close";
}

TEST(ClearedCard, ShowsItsCardRecordsItAndSavesOnClose)
{
    struct Case {
        int viewFrame;
        int card;
    };
    // Only viewFrame 1 gives card 1. All other values tried, 0 and 3 included, give card 2.
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{0, 2}}) {
        SCOPED_TRACE("viewFrame " + std::to_string(c.viewFrame));
        // A new run for each case, so that the sound count and the saved flag start afresh.
        PopupRun run;
        auto* card = run.add<Cleared_pop>("Cleared_pop", "cleared");
        card->_start(c.viewFrame);
        EXPECT_EQ(run.audio().playCount("bgChange"), 1);
        EXPECT_EQ(card->shownCard(), c.card);
        EXPECT_EQ(dynamic_cast<plat::MovieClip*>(run.find("cleared._in.in_txtMC"))->currentFrame(), c.card);
        run.frames(3);
        run.tap("cleared._in.close_btn"); // during its opening: taken
        EXPECT_FALSE(card->startFlg);
        EXPECT_EQ(run.save().getMementoClearedPopFlg(), c.card);
        // Read from the store and not from the save object, which shows that closing wrote it out.
        // A missing entry falls back to an empty value instead of failing on access.
        EXPECT_EQ(run.main().so->get("memento_cleared_pop_flg").value_or(plat::StoreValue()).asInt(), c.card) << "saved";
    }
}
