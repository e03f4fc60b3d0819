// The talk players: one row per tap inside the talk box.
#include "PopupRun.h"

#include "game/data/Pro.h"
#include "game/popups/Talk_pop.h"

#include <gtest/gtest.h>

namespace {

// Reads what the player puts on screen through the display paths, not through its inner state. run
// is declared before pop because members are initialised in declaration order and pop comes out of
// run.
struct Talk {
    PopupRun run;
    Talk_pop* pop = run.add<Talk_pop>("Talk_pop", "talk");
    std::string text() const { return run.textAt("talk.talkbox.in_box.in_txt"); }
    bool writing() const { return pop->typewriter()->isStart(); }
    double bg() const { return run.find("talk._bg")->alpha(); }
};

} // namespace

TEST(TalkPlayers, TheFirstTalkShowsARowPerTapAndItsBackgroundFollowsTheRows)
{
    Talk t;
    t.pop->_start(t.run.main().pro->getTalkFile(1));
    ASSERT_GT(t.run.runUntil([&] { return t.pop->state() == 3; }), 0) << "after the box has opened";
    t.run.tap("talk"); // while the first row is written
    ASSERT_GT(t.run.runUntil([&] { return !t.writing(); }), 0);
    // Five more frames give a wrongly accepted tap time to show itself as a new row; the text and
    // the silent tap sound both prove it was dropped.
    t.run.frames(5);
    EXPECT_EQ(t.text(), "ねえ") << "a tap while writing is ignored";
    EXPECT_EQ(t.run.audio().playCount("putglass"), 0);

    // Rows 2 and 3 have the background at 0.5, row 4 at 0: 8 frames up, hold, 8 frames down.
    t.run.tap("talk");
    EXPECT_EQ(t.run.audio().playCount("putglass"), 1);
    // The fade covers 0.5 in 8 frames, so 0.5 / 8 = 1/16 a frame: 0.0625 after this frame and 8/16
    // = 0.5 after seven more.
    t.run.frames(1);
    EXPECT_DOUBLE_EQ(t.bg(), 1.0 / 16) << "the next frame takes the row and starts the fade";
    t.run.frames(7);
    EXPECT_DOUBLE_EQ(t.bg(), 0.5);
    ASSERT_GT(t.run.runUntil([&] { return !t.writing(); }), 0);
    t.run.tap("talk");
    t.run.frames(2);
    EXPECT_EQ(t.text(), "聞") << "the next frame takes the row; held at 0.5, it writes at once";
    EXPECT_DOUBLE_EQ(t.bg(), 0.5);
    ASSERT_GT(t.run.runUntil([&] { return !t.writing(); }), 0);
    t.run.tap("talk");
    t.run.tap("talk"); // during the fade: kept for when it ends
    // The exact comparison with 0 works because 1/16 and its multiples have no rounding error in
    // binary, so eight steps down from 0.5 land on 0.
    int down = t.run.runUntil([&] { return t.bg() == 0; });
    EXPECT_EQ(down, 7) << "8 frames down, the first with the tap's frame";
    ASSERT_GT(t.run.runUntil([&] { return !t.writing(); }), 0);
    EXPECT_EQ(t.text(), "またね");

    t.run.tap("talk");
    EXPECT_EQ(t.run.runUntil([&] { return t.pop->endFlg == 1; }), 16) << "no row left: 16 frames of fade-out";
    EXPECT_FALSE(t.pop->startFlg);
}

TEST(TalkPlayers, ATapDuringTheBackgroundFadeIsActedOnOnceTheFadeHasEnded)
{
    Talk t;
    t.pop->_start(t.run.main().pro->getTalkFile(1));
    ASSERT_GT(t.run.runUntil([&] { return t.pop->state() == 3 && !t.writing(); }), 0);
    t.run.tap("talk");
    ASSERT_GT(t.run.runUntil([&] { return !t.writing(); }), 0); // "ここだよ" is written within the 8-frame fade
    // This guards the set-up: the row must be fully written while the fade still runs. If the fade
    // were over already, the next tap would be an ordinary one and the test would prove nothing
    // about pending taps.
    ASSERT_LT(t.bg(), 0.5);
    t.run.tap("talk");
    int frames = t.run.runUntil([&] { return t.text() == "聞"; });
    EXPECT_DOUBLE_EQ(t.bg(), 0.5);
    EXPECT_GT(frames, 0) << "the pending tap moves on after the fade";
}

TEST(TalkPlayers, AnEmptyScriptEndsRightAfterTheBoxHasOpened)
{
    // The first talk fades out over 16 frames; the wish talk closes at once.
    PopupRun run;
    // Both players live in the same run and are started before the same frame, so their boxes open
    // in step and one frame count serves for both.
    auto* talk = run.add<Talk_pop>("Talk_pop", "talk");
    auto* wish = run.add<Order_Talk_pop>("Order_Talk_pop", "wish");
    StoryFile empty(TextTable{});
    talk->_start(empty);
    wish->_start(2); // its wish talk has no rows
    auto* box = dynamic_cast<plat::MovieClip*>(run.find("wish.talkbox"));
    // Only the wish talk's box is watched. It counts as open when its clip stands on its last
    // frame, and that same moment is taken as the opening of the first talk's box.
    int opened = run.runUntil([&] { return box->currentFrame() == box->totalFrames(); });
    ASSERT_GT(opened, 0);
    EXPECT_EQ(wish->endFlg, 1) << "the wish talk: in the frame the box has opened";
    EXPECT_EQ(talk->endFlg, 0);
    // The frame in which the box opened already holds the first fade step but ran in the earlier
    // call, so it is added by hand: 1 + 15 = 16.
    EXPECT_EQ(1 + run.runUntil([&] { return talk->endFlg == 1; }), 16) << "16 frames of fade-out, the first in the frame the box opened";
}

TEST(TalkPlayers, TheWishTalkPlaysTheOrdersWordsAndTakesTapsOnTheBoxOnly)
{
    PopupRun run;
    auto* wish = run.add<Order_Talk_pop>("Order_Talk_pop", "wish");
    wish->_start(1);
    ASSERT_GT(run.runUntil([&] { return wish->state() == 3 && !wish->typewriter()->isStart(); }), 0);
    EXPECT_EQ(run.textAt("wish.talkbox.in_box.in_txt"), "わかった");
    run.tap("wish.talkbox");
    ASSERT_GT(run.runUntil([&] { return !wish->typewriter()->isStart(); }), 0);
    EXPECT_EQ(run.textAt("wish.talkbox.in_box.in_txt"), "集めておいで");
    run.tap("wish.talkbox");
    // The tap is only noted when it comes; the player needs one more frame to find that no row is
    // left and close.
    run.frames(1);
    EXPECT_EQ(wish->endFlg, 1) << "no row left: closed at once";
    EXPECT_FALSE(wish->visible());
}
