/*
 * Checks the MyUtil helpers the game data depends on: the reader that turns a text field into a
 * table, trimming, the random range and digit widening. The reader is driven by a list of named
 * cases, and cells() takes the empty leading slots off its result so that the expected rows can be
 * written without them. The tests share no state except the global random generator, which its
 * test seeds first.
 */
#include "game/frame/Utility.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The table without its empty slot 0 (and without each row's slot 0).
Rows cells(const TextTable& t)
{
    Rows out;
    // Starting at 1 skips the table's unused slot, and an empty table runs the loop zero times. A
    // row without cells still needs its slot 0, since it is read here before being dropped.
    for (size_t r = 1; r < t.size(); ++r) {
        EXPECT_TRUE(t[r][0].empty());
        out.emplace_back(t[r].begin() + 1, t[r].end());
    }
    return out;
}

struct ReaderCase {
    const char* name;
    std::string text;
    Rows rows;
};

TEST(TextFieldToArrayArray, ReadsTheTextFormOfEveryTable)
{
    const std::string CR = "\r";
    const ReaderCase cases[] = {
        {"empty text", "", {}},
        {"only spaces and line breaks", "  \r\n \r ", {}},
        {"two rows", "1,2,3" + CR + "4,5", {{"1", "2", "3"}, {"4", "5"}}},
        {"an empty line ends the table", "a,b" + CR + CR + "c,d", {{"a", "b"}}},
        {"leading empty lines are trimmed away", CR + CR + "a,b", {{"a", "b"}}},
        {"an empty cell ends the row", "a,,c", {{"a"}}},
        {"a trailing separator ends the row", "a,b,", {{"a", "b"}}},
        {"a space next to a separator stays", "a, b", {{"a", " b"}}},
        {"quotes are ordinary characters", "\"x,y\",z", {{"\"x", "y\"", "z"}}},
        {"a line feed inside a line stays", "a\nb,c", {{"a\nb", "c"}}},
        {"a line feed after a carriage return is trimmed", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a line of spaces is a row without cells", "a" + CR + "   " + CR + "b", {{"a"}, {}, {"b"}}},
        {"tabs and full-width spaces stay", "\ta,b\xE3\x80\x80", {{"\ta", "b\xE3\x80\x80"}}},
        {"a line feed alone does not end a line", "a,b\nc,d", {{"a", "b\nc", "d"}}},
    };
    for (const ReaderCase& c : cases) {
        TextTable t = MyUtil::textFieldToArrayArray(c.text, ",");
        // An empty result is checked apart because it has size 0, not the 1 that a lone slot 0
        // would give, so the size rule below does not fit it.
        if (c.rows.empty()) {
            EXPECT_TRUE(t.empty()) << c.name << ": an empty table has no slots at all";
            continue;
        }
        // The extra one is slot 0: "1,2,3" and "4,5" make two rows, so the table has size 3.
        EXPECT_EQ(t.size(), c.rows.size() + 1) << c.name;
        EXPECT_EQ(cells(t), c.rows) << c.name;
    }
}

TEST(MyUtil, TrimRemovesOnlySpacesAndLineBreaks)
{
    EXPECT_EQ(MyUtil::trim(" \r\n a b \n\r "), "a b");
    EXPECT_EQ(MyUtil::trim("\ta\t"), "\ta\t");
    EXPECT_EQ(MyUtil::trim("   "), "");
}

TEST(MyUtil, XGetRandomStaysWithinBothBounds)
{
    // A fixed seed makes the draws repeatable, so the check that both ends turn up cannot pass on
    // one run and fail on the next.
    plat::random().seed(7);
    struct Case { int lo, hi; } cases[] = {{5, 5}, {-150, 150}, {1, 250}, {0, 1}};
    for (const Case& c : cases) {
        bool sawLo = false, sawHi = false;
        // The widest range, -150 to 150, has 301 values, so 5000 draws hit each about 16 times on
        // average. For 5 to 5 a single draw sets both flags.
        for (int i = 0; i < 5000; ++i) {
            int v = MyUtil::xGetRandom(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            sawLo |= v == c.lo;
            sawHi |= v == c.hi;
        }
        EXPECT_TRUE(sawLo && sawHi) << c.lo << ".." << c.hi << " is inclusive at both ends";
    }
}

TEST(MyUtil, Han2ZenWidensOnlyAsciiDigits)
{
    // The kanji and the space between the digits come back unchanged.
    EXPECT_EQ(MyUtil::Han2Zen("2015年 3"), "２０１５年 ３");
    EXPECT_EQ(MyUtil::Han2Zen("abc:"), "abc:");
}

} // namespace
