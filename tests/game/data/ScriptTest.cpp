/*
 * Checks how comma-separated script lines become rows that the game reads cell by cell, and how
 * parsed scripts are handed out. Literal lines go through a table helper into a StoryFile, whose
 * rows are read by number from 1 or in turn through a cursor. The later tests put the same kind of
 * lines into a MasterTexts, which is moved into a Pro; Pro parses a script on first request and
 * clamps script numbers outside its range.
 */
#include "DataFixture.h"

#include "game/data/Pro.h"
#include "game/data/StoryFile.h"

#include <gtest/gtest.h>

namespace {

TextTable table(const std::vector<std::string>& ls) { return MyUtil::textFieldToArrayArray(fixture::lines(ls), ","); }

TEST(StoryFileData, ReadsEveryColumnWithItsDefaults)
{
    // The rows differ in length on purpose: 11, 12, 12, 12 and 3 cells, so optional and absent
    // trailing cells are both covered.
    StoryFile f(table({
        "1,NONE,夜の駅。,3,2,memai,0.5,1.5,1,0.25,0.5",
        "2,少年,……,4,1,stop,0,0,1,0,1,stop",
        "3,母さん,あ,1,1,x,abc,0,1,0,0,river",
        "4,井戸,声,1,1,x,0,0,1,0,-1",
        "5,井戸,短い行",
    }));
    // Asserted rather than expected, so the test ends here instead of asking for rows that do not
    // exist.
    ASSERT_EQ(f.length(), 5);
    const StoryFileData& r1 = f.getRow(1);
    EXPECT_EQ(r1.getArrayIndex(), 1);
    EXPECT_EQ(r1.getChar(), "NONE");
    EXPECT_EQ(r1.getTalkString(), "夜の駅。");
    EXPECT_EQ(r1.getUseBackGroundNo(), 3);
    EXPECT_EQ(r1.getFrameNo(), 2);
    EXPECT_EQ(r1.getBgmID(), "memai");
    EXPECT_DOUBLE_EQ(r1.getBlackAlpha(), 0.5);
    EXPECT_DOUBLE_EQ(r1.getWaitSec(), 1.5);
    EXPECT_DOUBLE_EQ(r1.getVibrate(), 0.25);
    EXPECT_EQ(r1.getSoundEffect(), "なし") << "a row of 11 cells plays no effect";
    EXPECT_EQ(f.getRow(2).getSoundEffect(), "stop") << "a row of 12 cells takes the twelfth";
    EXPECT_EQ(f.getRow(2).getTalkLength(), 2) << "characters, not bytes";
    EXPECT_DOUBLE_EQ(f.getRow(3).getBlackAlpha(), 0) << "a real that is not a number reads 0";
    EXPECT_EQ(f.getRow(5).getUseBackGroundNo(), 0) << "a short row reads its missing cells as 0";
    EXPECT_EQ(f.getRow(5).getBgmID(), "");
    EXPECT_EQ(f.getRow(5).getSoundEffect(), "なし");
}

TEST(StoryFileData, TextSpeedGivesFramesPerCharacter)
{
    // The count is one second's worth divided by the speed, as whole frames and at least 1: 0.3
    // gives 3.33, so 3, and 2 gives 0.5, so 1. Zero, negative and unreadable speeds read as 0.1,
    // hence 10 frames.
    struct Case { const char* speed; double reads; int frames; } cases[] = {
        {"1", 1, 1}, {"0.5", 0.5, 2}, {"0.3", 0.3, 3}, {"2", 2, 1}, {"0", 0.1, 10}, {"-1", 0.1, 10}, {"x", 0.1, 10},
        // A count of a million frames or more has no meaning: 1 frame, as the typewriter takes such a count.
        {"0.0000152587890625", 0.0000152587890625, 65536}, {"0.0000001", 0.0000001, 1}, {"1e-80", 1e-80, 1}, {"1e-320", 1e-320, 1},
        {"-1e-80", 0.1, 10},
        // Numbers without a finite value never reach the script.
        {"inf", 0.1, 10}, {"nan", 0.1, 10}, {"1e999", 0.1, 10},
    };
    for (const auto& c : cases) {
        // The speed is the eleventh cell, after ten fixed ones.
        StoryFile f(table({std::string("1,NONE,字,1,1,m,0,0,1,0,") + c.speed}));
        EXPECT_DOUBLE_EQ(f.getRow(1).getTextSpeed(), c.reads) << c.speed;
        EXPECT_EQ(f.getRow(1).getFramesPerChar(), c.frames) << c.speed;
    }
}

TEST(StoryFile, CursorRunsOverTheRowsAndRewinds)
{
    StoryFile f(table({"1,NONE,一行目,1,1,m,0,0,1,0,1", "2,NONE,二,1,1,m,0,0,1,0,1", "3,NONE,三行目です,1,1,m,0,0,1,0,1"}), "storyMasta1");
    for (int pass = 0; pass < 2; ++pass) {
        f._reset_position();
        std::vector<std::string> texts;
        std::vector<int> lengths;
        while (f.hasNext()) {
            // The length must be asked for first: it looks at the row that getNext is about to
            // take.
            lengths.push_back(f.getNextStringLength());
            texts.push_back(f.getNext().getTalkString());
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"一行目", "二", "三行目です"})) << "pass " << pass;
        EXPECT_EQ(lengths, (std::vector<int>{3, 1, 5}));
        EXPECT_EQ(f.position(), 3);
        EXPECT_EQ(f.getNextStringLength(), 0) << "at the end";
    }
    // Relies on the second pass having left the cursor past the last row.
    EXPECT_THROW(f.getNext(), plat::DeveloperError);
}

TEST(Pro, ScriptsAreParsedOnceAndShared)
{
    MasterTexts t = fixture::texts();
    t.set("SideStoryMasta33", fixture::lines({"1,僕,最後の依頼,1,1,m,0,0,1,0,1"}));
    t.set("storyMasta14", fixture::lines({"1,NONE,夜明け,1,1,m,0,0,1,0,1", "2,NONE,終,1,1,m,0,0,1,0,1"}));
    Pro pro(std::move(t));
    EXPECT_EQ(pro.parsedScriptCount(), 0) << "nothing is parsed at start-up";

    // Building this table makes the twelve requests that do the parsing. The references are kept
    // while further scripts are parsed, so a script must stay at its address once handed out.
    struct Case { const char* name; StoryFile& got; StoryFile& want; } cases[] = {
        {"side story 40 is order 33's", pro.getSideStoryFile(40), pro.getSideStoryFile(33)},
        {"side story 0 is order 1's", pro.getSideStoryFile(0), pro.getSideStoryFile(1)},
        {"wish talk 99 is order 33's", pro.getWishTalkFile(99), pro.getWishTalkFile(33)},
        {"talk 2 is the first talk", pro.getTalkFile(2), pro.getTalkFile(1)},
        {"main story 15 is the last ending", pro.getStoryFile(15), pro.getStoryFile(14)},
        {"main story -1 is story 1", pro.getStoryFile(-1), pro.getStoryFile(1)},
    };
    // Addresses are compared, since equal text alone would not show that one parsed script is
    // shared.
    for (const Case& c : cases) EXPECT_EQ(&c.got, &c.want) << c.name;
    EXPECT_EQ(pro.getSideStoryFile(33).getRow(1).getTalkString(), "最後の依頼");
    EXPECT_EQ(pro.getStoryFile(14).length(), 2);
    EXPECT_EQ(pro.parsedScriptCount(), 6) << "side 33 and 1, wish 33, talk 1, stories 14 and 1, each once";
}

TEST(Pro, AMissingScriptFieldIsADeveloperErrorNamingIt)
{
    MasterTexts t = fixture::texts();
    t.drop("wishTalkMasta7");
    // Built outside the try block: the missing field must raise its error on request, not here.
    Pro pro(std::move(t));
    try {
        pro.getWishTalkFile(7);
        FAIL() << "no error";
    } catch (const plat::DeveloperError& e) {
        EXPECT_NE(std::string(e.what()).find("wishTalkMasta7"), std::string::npos) << e.what();
    }
}

} // namespace
