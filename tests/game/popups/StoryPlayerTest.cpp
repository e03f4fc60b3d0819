// The story players driven as the well drives them: opened, stepped once a
// frame, tapped on their cover and skip button.
#include "PopupRun.h"

#include "game/popups/Story_pop.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

namespace {

// One story player in a game of its own. Main and order stories share the class and differ by
// library symbol; name is the matching path prefix. run has to be declared before pop, whose
// initializer uses it.
struct Player {
    PopupRun run;
    Story_pop* pop;
    std::string name;
    explicit Player(bool order = false)
        : pop(order ? run.add<Story_pop>("OrderMovie_pop", "order") : run.add<Story_pop>("Story_pop", "story")), name(order ? "order" : "story")
    {
    }
    std::string text() const { return run.textAt(name + ".story_txt"); }
    bool writing() const { return pop->typewriter().isStart(); }
    /** Frames until the current row may be left. */
    int untilRowDone() { return run.runUntil([&] { return pop->rowDone(); }); }
    int untilWritten() { return run.runUntil([&] { return !writing(); }); }
    /** Frames from the one in which the text shows its last line whole until the row may be left. */
    int doneAfterShown(const std::string& line)
    {
        // The box keeps earlier lines, so only its end is compared. The size is tested first,
        // since the unsigned subtraction would wrap around for a text shorter than the line.
        if (run.runUntil([&] { return text().size() >= line.size() && text().compare(text().size() - line.size(), line.size(), line) == 0; }) < 0)
            return -1;
        // 0 means that the row could be left in the very frame that completed the text; -1 means
        // that the line never appeared.
        return pop->rowDone() ? 0 : untilRowDone();
    }
    void tapCover() { run.tap(name + ".fadeAlpha"); }
    std::string backgroundSymbol() const { return pop->backgroundClip() ? pop->backgroundClip()->timeline()->symbol : ""; }
};

} // namespace

TEST(StoryPlayers, AMainStoryOpensWithItsDateCardThenPlaysItsRowsWithTheirPicturesAndSounds)
{
    Player p;
    // The second argument tells whether the story was seen before: false hides the skip button,
    // true shows it.
    p.pop->_start(1, false);
    p.run.frames(1);
    EXPECT_EQ(p.pop->state(), 1) << "the date card";
    EXPECT_EQ(p.run.audio().playCount("clock"), 1);
    EXPECT_FALSE(p.run.find("story.skip_btn")->visible()) << "a story seen for the first time cannot be skipped";
    EXPECT_EQ(p.run.textAt("story.title_txt"), "第一章　夜行列車");
    EXPECT_EQ(p.run.textAt("story.dateMC._in.date_txt"), "昭和６４年８月１２日（土）");
    EXPECT_EQ(p.run.textAt("story.dateMC._in.times_txt"), "午後９時０７分　０１秒") << "two digits from the first fill";
    EXPECT_NE(p.run.find("story.dateMC._in.date_txt")->parent(), nullptr);
    EXPECT_NE(dynamic_cast<plat::TextField*>(p.run.find("story.dateMC._in.date_txt"))->htmlText().find("#0000FF"), std::string::npos)
        << "Saturday is blue";
    p.run.frames(30);
    EXPECT_EQ(p.run.textAt("story.dateMC._in.times_txt"), "午後９時０７分　０２秒") << "the clock follows the card";
    EXPECT_EQ(p.text(), "") << "no row before the card has gone";

    ASSERT_GT(p.run.runUntil([&] { return p.pop->state() == 2; }), 0);
    EXPECT_FALSE(p.run.find("story.dateMC")->visible());
    // Row 1 of the script names background 2 at frame 1, and the picture's symbol is built from
    // that number.
    EXPECT_EQ(p.backgroundSymbol(), "Story_2");
    EXPECT_EQ(p.pop->backgroundClip()->currentFrame(), 1);
    EXPECT_EQ(p.run.music(), "memai");
    ASSERT_GT(p.untilRowDone(), 0);
    EXPECT_EQ(p.text(), "夜の駅") << "narration shows the text alone";

    p.tapCover();
    // Sound and shake of row 2 start in the frame of the tap, while the picture's frame changes
    // only later.
    EXPECT_TRUE(p.run.sePlaying("river"));
    EXPECT_TRUE(p.pop->shaking());
    EXPECT_EQ(p.pop->backgroundClip()->currentFrame(), 1) << "the frame changes once the overlay has faded";
    // The tap ran a frame of its own, so the change comes in the 12th frame counted from the tap.
    EXPECT_EQ(p.run.runUntil([&] { return p.pop->backgroundClip()->currentFrame() == 2; }), 11);
    EXPECT_EQ(p.backgroundSymbol(), "Story_2") << "the next frame of the same picture";
    EXPECT_NE(p.text().find("井戸:こっちだよ"), std::string::npos) << "a speaker's line starts with the name";
    EXPECT_EQ(p.text().rfind("夜の駅", 0), 0u) << "the box keeps the earlier lines";

    // Row 2 is followed by a one-character row: it moves on by itself.
    ASSERT_GT(p.run.runUntil([&] { return p.text().find("…") != std::string::npos; }), 0);
    EXPECT_EQ(p.backgroundSymbol(), "Story_1") << "a background without a picture shows background 1";
    EXPECT_EQ(p.run.music(), "") << "stop in the music column";
    EXPECT_FALSE(p.run.sePlaying("river")) << "stop in the effect column ends the ambient loops";
    // Row 3 names background 5 at frame 3 and merely borrows the picture of background 1, and the
    // train is silent. Row 4 names background 1 at frame 3, and there it plays.
    EXPECT_FALSE(p.run.sePlaying("train")) << "the train runs on background 1 only";
    ASSERT_GT(p.untilRowDone(), 0);
    p.run.frames(30);
    EXPECT_EQ(p.text().find("汽笛"), std::string::npos) << "the one-character row waits for a tap";

    p.tapCover();
    ASSERT_GT(p.untilWritten(), 0);
    EXPECT_TRUE(p.run.sePlaying("train")) << "background 1 at frame 3 plays the train";
    ASSERT_GT(p.untilRowDone(), 0);
    p.tapCover();
    // The closing starts in the frame of the last tap, but endFlg rises only when it has run
    // through.
    EXPECT_EQ(p.pop->state(), 4) << "no row left: the closing";
    ASSERT_GT(p.run.runUntil([&] { return p.pop->endFlg == 1; }), 0);
    EXPECT_FALSE(p.pop->startFlg);
    EXPECT_FALSE(p.run.sePlaying("train")) << "the main story stops every effect when it closes";
}

TEST(StoryPlayers, ARowIsLeftOnlyAfterItsWait)
{
    Player p;
    p.pop->_start(1, false);
    ASSERT_GT(p.run.runUntil([&] { return p.pop->state() == 2; }), 0);
    // The game runs 24 frames a second, so 1.5 s are 36 frames. They count from the completed
    // text, not from the start of the row.
    EXPECT_EQ(p.doneAfterShown("夜の駅"), 36) << "a wait of 1.5 s";
    p.tapCover();
    plat::DisplayObject* overlay = p.run.find("story.blackAlpha");
    ASSERT_GT(p.run.runUntil([&] { return p.text().find("こっちだよ") != std::string::npos; }), 0);
    // The wait ends when the typewriter starts on the next row: 0.5 * 24 = 12 frames, with no tap
    // sent.
    EXPECT_EQ(p.run.runUntil([&] { return p.writing(); }), 12) << "followed by a one-character row, it moves on by itself after its 0.5 s";
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.5);
    // The single frame is the one in which the typewriter reports its end after the last character
    // has appeared.
    EXPECT_EQ(p.doneAfterShown("…"), 1) << "a wait of 0: as soon as the typewriter has ended";
}

TEST(StoryPlayers, TapsBeforeTheRowIsDoneAreIgnored)
{
    Player p;
    p.pop->_start(1, false);
    ASSERT_GT(p.run.runUntil([&] { return p.pop->state() == 2; }), 0);
    // Two taps, one right after the card and one five frames on, both before the row may be left.
    // If either were remembered, the text would have moved past row 1.
    p.tapCover();
    p.run.frames(5);
    p.tapCover();
    ASSERT_GT(p.untilRowDone(), 0);
    p.run.frames(3);
    EXPECT_EQ(p.text(), "夜の駅") << "early taps are not kept for later";
    EXPECT_EQ(p.run.audio().playCount("putglass"), 0);
}

TEST(StoryPlayers, SkipClosesExactly48FramesLaterAndTheMusicGoesOn)
{
    Player p;
    // Opened as a story seen before, which is what makes the skip button available, even during
    // the date card.
    p.pop->_start(1, true);
    p.run.frames(3);
    ASSERT_TRUE(p.run.find("story.skip_btn")->visible());
    ASSERT_EQ(p.run.music(), "memai");
    p.run.tap("story.skip_btn");
    EXPECT_EQ(p.run.audio().playCount("putglass"), 1);
    auto cover = p.run.find("story.fadeAlpha");
    // run.tap() has already run the first of the 48 frames, which is why the next block is 23
    // frames and not 24.
    EXPECT_DOUBLE_EQ(cover->alpha(), 1.0 / 24) << "the cover starts to darken in the frame of the skip";
    p.run.frames(23);
    EXPECT_DOUBLE_EQ(cover->alpha(), 1.0) << "24 frames of cover";
    EXPECT_EQ(p.pop->state(), 5);
    EXPECT_DOUBLE_EQ(p.pop->alpha(), 1.0);
    // Frame 47 from the skip: the cover took 24 frames and the fade-out has had 23, which leaves
    // an alpha of 1 - 23/24 = 1/24.
    p.run.frames(23);
    EXPECT_EQ(p.pop->endFlg, 0);
    EXPECT_NEAR(p.pop->alpha(), 1.0 / 24, 1e-12);
    p.run.frames(1);
    EXPECT_EQ(p.pop->endFlg, 1) << "then 24 frames of fade-out: the 48th frame closes";
    EXPECT_DOUBLE_EQ(p.pop->alpha(), 1.0) << "ready for the next story";
    EXPECT_EQ(p.run.music(), "memai") << "the owner decides what plays next";
    EXPECT_EQ(p.run.audio().playCount("putglass"), 1);
}

TEST(StoryPlayers, AScriptWithoutRowsClosesAtOnce)
{
    Player p;
    // Story 2 has an empty script here. State 3 is set by _start() itself, before a frame has run.
    p.pop->_start(2, false);
    EXPECT_EQ(p.pop->state(), 3);
    EXPECT_FALSE(p.run.find("story.dateMC")->visible());
    // Also 24 frames of cover and 24 of fade-out. No tap has used a frame beforehand, so the full
    // 48 are counted here.
    EXPECT_EQ(p.run.runUntil([&] { return p.pop->endFlg == 1; }), 48);
}

TEST(StoryPlayers, AnUnknownTimeLeavesTheSecondsEmptyForTheWholeCard)
{
    Player p;
    p.pop->_start(13, false);
    std::vector<std::string> seen;
    // The text is taken before the state is tested, so the frame in which the card ends is
    // recorded too. That catches seconds filled in at the last moment.
    p.run.runUntil([&] {
        seen.push_back(p.run.textAt("story.dateMC._in.times_txt"));
        return p.pop->state() != 1;
    });
    // Without this, a card that ended at once would leave almost nothing to compare, and the loop
    // below would pass without proving much.
    ASSERT_GT(seen.size(), 24u);
    for (const std::string& s : seen)
        EXPECT_EQ(s, "時刻不明　") << "the card's template is \"TIME　SEC\"";
}

TEST(StoryPlayers, ShakesRunWholeCyclesFromTheRestPoint)
{
    Player p;
    p.pop->_start(1, false);
    ASSERT_GT(p.run.runUntil([&] { return p.pop->state() == 2; }), 0);
    plat::DisplayObject* c = p.run.find("story.storyContainer");
    // Read before the shake starts, as the container has to come back to exactly this point.
    const double restX = c->x(), restY = c->y();
    ASSERT_GT(p.untilRowDone(), 0);
    p.tapCover(); // row 2 shakes 0.5 s
    EXPECT_TRUE(p.pop->shaking());
    // The 1 is the frame that the tap ran. 0.5 s are 12 frames, which make exactly 3 cycles.
    EXPECT_EQ(1 + p.run.runUntil([&] { return !p.pop->shaking(); }), 12) << "3 cycles of 4 frames, from the frame of the tap";
    EXPECT_DOUBLE_EQ(c->x(), restX);
    EXPECT_DOUBLE_EQ(c->y(), restY);
    // Row 3 has no shake and waits for a tap, which gives a clean start for row 4.
    ASSERT_GT(p.run.runUntil([&] { return p.pop->rowDone() && p.text().find("…") != std::string::npos; }), 0);
    p.tapCover(); // row 4 shakes 0.7 s
    // 0.7 s are 16.8 frames, or 4.2 cycles of 4. The count is rounded up to 5 whole cycles, 20
    // frames, so the shake ends at the rest point and not in the middle of a swing.
    EXPECT_EQ(1 + p.run.runUntil([&] { return !p.pop->shaking(); }), 20) << "5 cycles";
    EXPECT_DOUBLE_EQ(c->x(), restX);
}

TEST(StoryPlayers, TheTrainPlaysAgainWhenTheStoryIsPlayedAgain)
{
    Player p;
    // Goes from the opening to row 4, where the train runs: one tap leaves row 1, row 2 moves on
    // by itself, and the second tap leaves row 3. A failed ASSERT ends only the lambda, so the
    // train check after the call is what stops the test.
    auto toTrainRow = [&] {
        ASSERT_GT(p.run.runUntil([&] { return p.pop->state() == 2 && p.pop->rowDone(); }), 0);
        p.tapCover();
        ASSERT_GT(p.run.runUntil([&] { return p.text().find("…") != std::string::npos && p.pop->rowDone(); }), 0);
        p.tapCover();
    };
    p.pop->_start(1, true);
    toTrainRow();
    ASSERT_TRUE(p.run.sePlaying("train"));
    p.run.tap("story.skip_btn");
    ASSERT_GT(p.run.runUntil([&] { return p.pop->endFlg == 1; }), 0);
    p.pop->endFlg = 0;
    // The first run must have silenced the train, or the last check could be met by a sound that
    // had simply never stopped.
    ASSERT_FALSE(p.run.sePlaying("train"));

    p.pop->_start(1, true);
    toTrainRow();
    EXPECT_TRUE(p.run.sePlaying("train"));
}

TEST(StoryPlayers, TheOverlayOfAMainStoryFadesFromItsAlphaOfTheLastRun)
{
    Player main;
    main.pop->_start(1, true);
    ASSERT_GT(main.run.runUntil([&] { return main.pop->state() == 2 && main.pop->rowDone(); }), 0);
    main.tapCover();
    // Rows 2 and 3 both ask for an overlay of 0.5, so skipping here leaves that value behind in
    // the closed player.
    ASSERT_GT(main.run.runUntil([&] { return main.text().find("…") != std::string::npos; }), 0);
    main.run.tap("story.skip_btn");
    ASSERT_GT(main.run.runUntil([&] { return main.pop->endFlg == 1; }), 0);
    plat::DisplayObject* overlay = main.run.find("story.blackAlpha");
    ASSERT_DOUBLE_EQ(overlay->alpha(), 0.5);
    main.pop->_start(1, true);
    main.run.frames(1);
    // Row 1 asks for 0. One frame takes a tenth of the way from 0.5, which gives 0.45; a player
    // that reset its overlay on opening would not show this value.
    EXPECT_NEAR(overlay->alpha(), 0.45, 1e-9) << "the main story fades from the last run's overlay";
}

TEST(StoryPlayers, AnOrderStoryTakesItsFirstRowsOverlayAtOnceAndHasNoDateCard)
{
    Player order(true);
    order.pop->_start(7, false);
    // Checked before a frame has run, so _start() itself sets the overlay to the 0.6 of row 1. A
    // main story would fade there instead.
    EXPECT_DOUBLE_EQ(order.run.find("order.blackAlpha")->alpha(), 0.6);
    EXPECT_EQ(order.pop->state(), 1);
    order.run.frames(1);
    // State 1 exists here as well, but it lasts no longer than the first frame.
    EXPECT_EQ(order.pop->state(), 2) << "no date card: row 1 in the first frame";
    EXPECT_EQ(order.backgroundSymbol(), "SideStory_3");
    EXPECT_EQ(order.run.textAt("order.title_txt"), "誰かに見られている気がする") << "the title of the order";
    EXPECT_EQ(order.run.audio().playCount("clock"), 0);
}

TEST(StoryPlayers, RowSixOfOrdersSixAndNineFlashesWhiteAndHoldsTheRow)
{
    struct Case {
        int order;
        double peak; // 0: no flash
    };
    // All three orders play the same script, so the flash depends on the order number and not on a
    // column of the row. Order 7 is the check that row 6 alone does not flash.
    for (Case c : {Case{6, 1.0}, Case{9, 0.3}, Case{7, 0.0}}) {
        SCOPED_TRACE("order " + std::to_string(c.order));
        Player p(true);
        p.pop->_start(c.order, false);
        // Five taps leave rows 1 to 5; the last of them opens row 6, so its first frame has
        // already run when the loop ends.
        for (int row = 1; row < 6; ++row) {
            ASSERT_GT(p.untilRowDone(), 0);
            p.tapCover();
        }
        plat::DisplayObject* white = p.run.find("order.whiteBg");
        double peak = 0;
        int frames = p.run.runUntil([&] {
            // A hidden cover counts as 0, as its alpha may hold a leftover value. The peak is
            // taken before the row is tested, so the last frame is included.
            peak = std::max(peak, white->visible() ? white->alpha() : 0.0);
            return p.pop->rowDone();
        });
        EXPECT_NEAR(peak, c.peak, 1e-9);
        if (c.peak > 0) {
            // 1.425 s are 34.2 frames. With the frame of the tap the row lasts 35, the first whole
            // number past that, so 34 are counted here.
            EXPECT_EQ(frames, 34) << "the row is held until the 1.425-second flash has ended";
            EXPECT_FALSE(white->visible());
        } else {
            EXPECT_LT(frames, 10);
        }
    }
}
