/*
 * Pins down how cells, records and the registry read their tables, using tiny tables written in
 * the tests or the built fixture. Lines run through the real field parser before a record class
 * sees them, so cell and row positions are those of the game. Many cases put misleading numbers in
 * the first column to prove that lookups go by line position. The answer to a position out of
 * range differs between classes, being the nearest record, an empty text, 0 or null, and callers
 * depend on which one they get.
 */
#include "DataFixture.h"

#include "game/data/HintMasta.h"
#include "game/data/LocationLvMasta.h"
#include "game/data/MainStoryTitleMasta.h"
#include "game/data/MasterCells.h"
#include "game/data/OrderData.h"
#include "game/data/Pro.h"
#include "game/data/UnlockMasta.h"

#include <gtest/gtest.h>

namespace {

TextTable table(const std::vector<std::string>& ls) { return MyUtil::textFieldToArrayArray(fixture::lines(ls), ","); }
// Parsed rows start at index 1, so [1] is the one line given.
TextRow row(const std::string& line) { return table({line})[1]; }

// A cell counts as a number just when all of it is one: "12abc" gives 0, not 12. Fractions are cut
// towards zero, so -2.5 becomes -2. Whole numbers wrap at 32 bits: 4294967301 is 2^32 + 5 and
// reads 5, while the real reading keeps the full value.
TEST(MasterCells, ReadNumbersAsTheRuntimeDoes)
{
    struct Case { const char* cell; int asInt; double asReal; } cases[] = {
        {"42", 42, 42}, {" 5", 5, 5}, {"-3", -3, -3}, {"2.75", 2, 2.75}, {"-2.5", -2, -2.5},
        {"12abc", 0, 0}, {"abc", 0, 0}, {"", 0, 0}, {"1e3", 1000, 1000}, {"4294967301", 5, 4294967301.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MasterCells::toInt(c.cell), c.asInt) << c.cell;
        EXPECT_DOUBLE_EQ(MasterCells::toReal(c.cell), c.asReal) << c.cell;
    }
    // Cells count from 1 and this row has two, so cell 9 lies past its end.
    TextRow r = row("7,x");
    EXPECT_EQ(MasterCells::cellInt(r, 9), 0) << "a missing cell reads 0";
    EXPECT_EQ(MasterCells::cellText(r, 9), "");
}

// After the number, title and text, an order line holds three pairs of material and count, then
// the clears needed, the prerequisite order, the hour and the minute. Unused slots are 0.
TEST(OrderData, KindsAndSlotSearchesReadOnlyTheSlotsInUse)
{
    OrderData one(row("1,題,内容,5,2,0,0,0,0,0,0,9,5"));
    EXPECT_EQ(one.getShuruiNum(), 1);
    // This search returns the slot number, from 1, and 0 when nothing matches. checkNecessary
    // returns the count held in the matching slot instead, here 2.
    EXPECT_EQ(one.checkContainOrderIndex(5), 1);
    EXPECT_EQ(one.checkNecessary(5), 2);
    EXPECT_EQ(one.checkNecessary(6), 0);
    EXPECT_EQ(one.checkContainOrderIndex(0), 0) << "an unused slot's material 0 is not searched";
    EXPECT_EQ(one.getSozaiIndex(2), 0);
    EXPECT_EQ(one.getSozaiKosuu(4), 0) << "a slot out of 1..3 reads 0";
    EXPECT_EQ(one.getTimeString(), "０９：０５");

    // Material 4 sits in slots 1 and 3 with counts 1 and 9. The counts are not added up: the first
    // slot wins and the answer is 1.
    OrderData three(row("2,題,内容,4,1,7,3,4,9,1,2,23,59"));
    EXPECT_EQ(three.getShuruiNum(), 3);
    EXPECT_EQ(three.checkContainOrderIndex(4), 1) << "the search stops at the first matching slot";
    EXPECT_EQ(three.checkNecessary(4), 1);
    EXPECT_EQ(three.checkContainOrderIndex(7), 2);
    EXPECT_EQ(three.getUnlockGameClearCount(), 1);
    EXPECT_EQ(three.getMustHistoryStoryNo(), 2);
    EXPECT_EQ(three.getTimeString(), "２３：５９");
}

// The type text "OR" needs one listed order among those delivered, and other types need all of
// them, in whatever sequence they were delivered.
TEST(UnlockMasta, RuleTypes)
{
    // Line 3 says 7 in column 1: lookups go by line position, never by that id.
    UnlockMasta m(table({"1,OR,0", "2,OR,0", "7,OR,3,7", "4,AND,3,7", "5,ALL,3,7", "6,OR", "7,AND"}));
    // The delivered list may contain zeros as empty entries, so the rules are tried with zeros in
    // front, between and alone.
    struct Case { int area; std::vector<int> delivered; bool holds; } cases[] = {
        {1, {}, true},                 // location 1 is always open
        {3, {0, 7}, true},             // OR: any listed order
        {3, {0, 5, 0, 3}, true},
        {3, {0, 5}, false},
        {3, {}, false},
        {4, {0, 7}, false},            // any other type: all listed orders
        {4, {0, 7, 3}, true},
        {4, {0, 3, 7}, true},
        {5, {0, 3, 0, 0, 7}, true},    // empty entries are skipped, type text other than "OR" is "all"
        {5, {0, 3}, false},
        {6, {0, 3, 7}, false},         // a rule without orders never holds
        {7, {0, 3, 7}, false},
        {8, {0, 3, 7}, false},         // no line for it
        {2, {0, 0}, false},            // a rule's 0 never matches an empty entry
    };
    // The delivered orders are written out as text just for the failure message.
    for (const Case& c : cases) {
        std::string d;
        for (int o : c.delivered) d += std::to_string(o) + " ";
        EXPECT_EQ(m.checkUnlock(c.area, c.delivered), c.holds) << "area " << c.area << " delivered [" << d << "]";
    }
}

TEST(TableRecords, AreFoundByLinePosition)
{
    HintMasta hints(table({"9,x,村人A,ヒント1", "1,x,村人B,ヒント2", "5,x,村人C,ヒント3"}));
    struct HintCase { int area; const char* hint; const char* name; } hintCases[] = {
        {0, "ヒント1", "村人A"}, {-4, "ヒント1", "村人A"}, {1, "ヒント1", "村人A"},
        {2, "ヒント2", "村人B"}, {3, "ヒント3", "村人C"}, {11, "ヒント3", "村人C"},
    };
    for (const auto& c : hintCases) {
        EXPECT_EQ(hints.getHintString(c.area), c.hint) << c.area;
        EXPECT_EQ(hints.getCharName(c.area), c.name) << c.area;
    }
    EXPECT_EQ(HintMasta().getHintString(3), "") << "an empty table reads the empty text";

    // The first argument is the line and the second the level: level 1 reads the fifth cell and
    // level 2 the sixth, so (2, 2) gives 60. The ids 3 and 1 in the first column play no part.
    LocationLvMasta lv(table({"3,名,二,三,10,30", "1,名,弐,参,20,60"}));
    EXPECT_EQ(lv.getMustExp(1, 1), 10);
    EXPECT_EQ(lv.getMustExp(2, 2), 60);
    EXPECT_EQ(lv.getMustExp(1, 3), 0) << "level 3 is the top";
    EXPECT_EQ(lv.getSerifu(2, 2), "弐");
    EXPECT_EQ(lv.getSerifu(2, 3), "参");
    EXPECT_EQ(lv.getMustExp(3, 1), 0) << "no line, no threshold";

    // Two lines are present, so title 14 is empty and does not fall back to the last one.
    MainStoryTitleMasta titles(table({"5,d1,w1,t1,題1", "1,d2,w2,t2,題2"}));
    EXPECT_EQ(titles.getMainStoryTitle(2), "題2");
    EXPECT_EQ(titles.getMainStoryDates(1), "d1");
    EXPECT_EQ(titles.getMainStoryYoubi(2), "w2");
    EXPECT_EQ(titles.getMainStoryTimes(1), "t1");
    EXPECT_EQ(titles.getMainStoryTitle(14), "");
}

// The heading line is kept as entry 0, which lets a material number be used directly as the index.
// That is why 30 materials need 31 entries.
TEST(Pro, MaterialsStartAtTheSecondLine)
{
    Pro pro(fixture::texts());
    EXPECT_EQ(pro.SOZAI_NUMS, 30);
    ASSERT_EQ(pro.sozaiDataBase.size(), 31u);
    EXPECT_EQ(pro.sozaiDataBase[0].getName(), "名前") << "entry 0 is the first line, never a material";
    EXPECT_EQ(pro.sozaiDataBase[1].getName(), "素材1");
    EXPECT_EQ(pro.sozaiDataBase[30].getCoolSec(), 1800);
    EXPECT_EQ(pro.ORDERS_NUM, 33);
    EXPECT_EQ(pro.HISTORY_LIMIT, 11);
    EXPECT_EQ(pro.KAIKI_NUMS, 20);
}

// Orders treat the two ends differently: 0 and below give null, which callers must handle, while
// 34 gives order 33. Locations and phenomena go to the nearest record at both ends, and a step
// past the last gives an empty list.
TEST(Pro, LookupsClamp)
{
    Pro pro(fixture::texts());
    EXPECT_EQ(pro.getOrder(0), nullptr);
    EXPECT_EQ(pro.getOrder(-5), nullptr);
    EXPECT_EQ(pro.getOrder(1)->getTitle(), "依頼1");
    EXPECT_EQ(pro.getOrder(34)->getTitle(), "依頼33");
    EXPECT_EQ(pro.getLocateData(0).getAreaName(), "場所1");
    EXPECT_EQ(pro.getLocateData(11).getAreaName(), "場所10");
    // Location 4 holds materials 10 to 12, as 3 * 4 - 2 = 10, so 11 is in its list and 13 belongs
    // to the next location.
    EXPECT_TRUE(pro.getLocateData(4).checkContainPopList(11));
    EXPECT_FALSE(pro.getLocateData(4).checkContainPopList(13));
    EXPECT_EQ(pro.getKaikiMasta(0).getTitle(), "怪奇1");
    EXPECT_EQ(pro.getKaikiMasta(99).getTitle(), "怪奇20");
    EXPECT_EQ(pro.storyOrderMasta.getHasseiOrder(2), (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(pro.storyOrderMasta.getHasseiOrder(12).empty());
}

// The second constructor argument is the display height: 1136 - 960 = 176. Left out, it leaves no
// difference.
TEST(Pro, DisplayDifferHeightIsTheHeightBeyondTheStage)
{
    EXPECT_EQ(Pro(fixture::texts(), 1136).displayDifferHeight, 176);
    EXPECT_EQ(Pro(fixture::texts()).displayDifferHeight, 0);
}

} // namespace
