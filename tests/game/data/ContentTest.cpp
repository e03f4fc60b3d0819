// The shipped content keeps what the code relies on, and broken content is
// reported to the developer with the field it is in.
#include "DataFixture.h"

#include "game/data/MasterCheck.h"
#include "game/data/Pro.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// The inverse of fixture::lines for editing: "a\rb" gives two lines. An empty text gives none, and
// a separator at the very end adds no empty line, so a field rewritten through here loses it.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string l;
    while (std::getline(in, l, '\r')) out.push_back(l);
    return out;
}

// Line edits of a field, line numbers from 1.
void setLine(MasterTexts& t, const std::string& field, size_t line, const std::string& text)
{
    // The whole field is split, changed and joined again, since a text field has no access by
    // line.
    std::vector<std::string> ls = splitLines(t.text(field));
    ls.at(line - 1) = text;
    t.set(field, fixture::lines(ls));
}

// Makes a table one record short, which is how the count checks are provoked. The field needs at
// least one line, because pop_back on an empty list is undefined.
void dropLastLine(MasterTexts& t, const std::string& field)
{
    std::vector<std::string> ls = splitLines(t.text(field));
    ls.pop_back();
    t.set(field, fixture::lines(ls));
}

// Turns a list of problems into one text, so comparing it with "" both tests for no problems and
// prints all of them on failure.
std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& p : v) s += p + "\n";
    return s;
}

// Runs the script checks first and then the constructor's table checks, and goes on to rules that
// neither of them covers. The order matters, as the texts are moved into the registry halfway
// through.
TEST(ShippedContent, LoadsAndKeepsEveryRuleTheCodeReliesOn)
{
    MasterTexts texts = fixture::shippedTexts();
    // Has to come before the move below, after which texts no longer holds the content.
    EXPECT_EQ(joined(MasterCheck::checkScripts(texts)), "") << "every script has rows, full rows, and stops its ambient loops";

    // A pointer lets the object be built inside the assertion and still be there for the rest of
    // the test. The assertion ends the test on a throw, so pro is not null below.
    std::unique_ptr<Pro> pro;
    ASSERT_NO_THROW(pro = std::make_unique<Pro>(std::move(texts))) << "the tables pass the start-up checks";
    EXPECT_EQ(pro->SOZAI_NUMS, 30);
    EXPECT_EQ(pro->ORDERS_NUM, 33);
    EXPECT_EQ(pro->HISTORY_LIMIT, 11);
    EXPECT_EQ(pro->KAIKI_NUMS, 20);
    // Beyond the start-up checks (three orders in range): step s offers exactly 3s-2, 3s-1 and 3s.
    for (int s = 1; s <= pro->HISTORY_LIMIT; ++s) {
        // Step 1 has to give 1, 2, 3 and step 11 has to give 31, 32, 33, so the 11 steps use up
        // the 33 orders without gaps or repeats. The order inside a step counts too, as the
        // vectors are compared element by element.
        const std::vector<int>& offered = pro->storyOrderMasta.getHasseiOrder(s);
        EXPECT_EQ(offered, (std::vector<int>{3 * s - 2, 3 * s - 1, 3 * s})) << "step " << s;
        for (int o : offered) EXPECT_EQ(pro->getOrder(o)->getNo(), o) << "step " << s << " offers an order the table holds";
    }
    for (int k = 1; k <= pro->KAIKI_NUMS; ++k) {
        const KaikiMasta& m = pro->getKaikiMasta(k);
        // The number stored in the record must equal the position it is looked up by.
        EXPECT_EQ(m.getNo(), k);
        // Outside a location the own level reads 0: a level condition there could never be met.
        if (m.getHasseiAreaNo() < 1 || m.getHasseiAreaNo() > Pro::AREA_NUMS) {
            EXPECT_LE(m.getJokenAreaLv(), 0) << "phenomenon " << k << " could never happen";
        }
        // Ten locations of three levels: a total above 30 could never be reached.
        EXPECT_LE(m.getJokenTotalLv(), Pro::AREA_NUMS * 3) << "phenomenon " << k << " could never happen";
    }
    // The loops from here ask once for each numbered script, which also prepares the count checked
    // at the end.
    for (int n = 1; n <= 14; ++n) EXPECT_GE(pro->getStoryFile(n).length(), 1) << "storyMasta" << n;
    for (int n = 1; n <= 33; ++n) {
        EXPECT_GE(pro->getSideStoryFile(n).length(), 1) << "SideStoryMasta" << n;
        EXPECT_GE(pro->getWishTalkFile(n).length(), 1) << "wishTalkMasta" << n;
    }
    EXPECT_GE(pro->getTalkFile(1).length(), 1);
    // One talk file, 14 main stories, 33 order stories and 33 wish talks make 81. Adding a script
    // to the content means changing this number together with the loop bounds above.
    EXPECT_EQ(pro->parsedScriptCount(), 81);
}

// Goes through all fields the texts report, tables as well as scripts, so a new field is covered
// without being listed here.
TEST(ShippedContent, TextsHoldNoMarkupOrPauseMarks)
{
    // The fillers put texts into markup unescaped, and the talk box pauses at "@".
    MasterTexts texts = fixture::shippedTexts();
    for (const std::string& field : texts.fieldNames()) {
        const std::string& text = texts.text(field);
        for (char c : {'<', '>', '&', '@'}) EXPECT_EQ(text.find(c), std::string::npos) << field << " holds '" << c << "'";
    }
}

// Each case spoils one thing in an otherwise valid set and expects the constructor to throw. A row
// number in the expected message is the same number that was given to setLine, counted from 1 and
// including the heading line of sozaiMasta.
TEST(BrokenContent, StopsStartUpWithADeveloperErrorNamingTheField)
{
    // A case is an edit and the piece of error text it must lead to. To add one, change a single
    // rule of the fixture, otherwise an earlier check may answer first. The edited values depend
    // on the fixture: material 4 belongs to location (4 - 1) / 3 + 1 = 2, so placing it in 1 is an
    // error, and location 2 must list 4, 5 and 6, so leaving out 6 is one too.
    struct Case {
        const char* name;
        std::function<void(MasterTexts&)> edit;
        std::string message; // a part of the error text
    } cases[] = {
        {"nine unlock rules", [](MasterTexts& t) { dropLastLine(t, "unlockMasta"); }, "unlockMasta: const値のエリア数とデータのエリア数が違う"},
        {"29 materials", [](MasterTexts& t) { dropLastLine(t, "sozaiMasta"); }, "sozaiMasta: const値の素材数とデータの素材数が違う"},
        {"32 orders", [](MasterTexts& t) { dropLastLine(t, "ordermasta"); }, "ordermasta: const値の依頼数"},
        {"ten story steps", [](MasterTexts& t) { dropLastLine(t, "storyOrderMasta"); }, "storyOrderMasta: const値のストーリー数"},
        {"19 phenomena", [](MasterTexts& t) { dropLastLine(t, "kaikiMasta"); }, "kaikiMasta: const値の怪奇現象数"},
        {"13 main stories", [](MasterTexts& t) { dropLastLine(t, "mainStoryTitleMasta"); }, "mainStoryTitleMasta: const値"},
        {"nine locations", [](MasterTexts& t) { dropLastLine(t, "locateDataMasta"); }, "locateDataMasta: const値のエリア数"},
        {"nine level lines", [](MasterTexts& t) { dropLastLine(t, "LocationLvTableMasta"); }, "LocationLvTableMasta: const値"},
        {"nine hints", [](MasterTexts& t) { dropLastLine(t, "hintMasta"); }, "hintMasta: const値"},
        {"no hint table", [](MasterTexts& t) { t.drop("hintMasta"); }, "「hintMasta」が無い"},
        {"a step of two orders", [](MasterTexts& t) { setLine(t, "storyOrderMasta", 4, "4,10,11"); }, "storyOrderMasta 4行目: 依頼が3つ無い"},
        {"a step offering order 34", [](MasterTexts& t) { setLine(t, "storyOrderMasta", 2, "2,4,5,34"); }, "storyOrderMasta 2行目: 依頼の番号が範囲外"},
        {"a place code not in the list", [](MasterTexts& t) { setLine(t, "kaikiMasta", 5, "5,怪奇,50,説明,0,0,0,条件"); }, "kaikiMasta 5行目: 場所コード50"},
        {"a hosted phenomenon elsewhere", [](MasterTexts& t) { setLine(t, "kaikiMasta", 11, "11,怪奇,2,説明,0,0,1,条件"); }, "kaikiMasta 11行目"},
        {"a short order line", [](MasterTexts& t) { setLine(t, "ordermasta", 3, "3,題,内容,1,1,2,1,3,1,0,0,12"); }, "ordermasta 3行目: 列が足りない"},
        {"an order of material 31", [](MasterTexts& t) { setLine(t, "ordermasta", 6, "6,題,内容,31,1,2,1,3,1,0,0,1,1"); }, "ordermasta 6行目: 素材の番号が範囲外"},
        {"an empty slot before a used one", [](MasterTexts& t) { setLine(t, "ordermasta", 6, "6,題,内容,0,0,2,1,3,1,0,0,1,1"); }, "ordermasta 6行目: 使う素材は前の枠から詰める"},
        {"an id column off its line", [](MasterTexts& t) { setLine(t, "hintMasta", 3, "7,場所,村人,ヒント"); }, "hintMasta 3行目: 1列目"},
        {"a material away from home", [](MasterTexts& t) { setLine(t, "sozaiMasta", 5, "4,素材,説明,1,60"); }, "sozaiMasta 5行目: 素材の場所"},
        {"a location without its own material", [](MasterTexts& t) { setLine(t, "locateDataMasta", 2, "2,場所,説明,4,5"); }, "locateDataMasta 2行目: この場所の素材6"},
        {"an unlock rule naming order 40", [](MasterTexts& t) { setLine(t, "unlockMasta", 5, "5,OR,40"); }, "unlockMasta 5行目: 依頼の番号が範囲外"},
        {"level thresholds reversed", [](MasterTexts& t) { setLine(t, "LocationLvTableMasta", 1, "1,名,二,三,30,10"); }, "LocationLvTableMasta 1行目"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the edit changes it and the constructor takes it over.
        MasterTexts t = fixture::texts();
        c.edit(t);
        try {
            // The next line is reached just when nothing was thrown. An exception of another type
            // is not caught below and fails the test, ending the loop.
            Pro pro(std::move(t));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const plat::DeveloperError& e) {
            // A part of the text is enough here, so the wording around it may change without
            // touching the cases.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// Named like every other table's error.
TEST(BrokenContent, TheUnlockCountErrorIsTheExactText)
{
    // Compares the complete text, including the leading mark that the cases above leave out.
    MasterTexts t = fixture::texts();
    dropLastLine(t, "unlockMasta");
    try {
        Pro pro(std::move(t));
        FAIL();
    } catch (const plat::DeveloperError& e) {
        EXPECT_STREQ(e.what(), "★ERROR:unlockMasta: const値のエリア数とデータのエリア数が違う");
    }
}

// Feeds small hand-made scripts to checkScript and looks for a part of the reported problem. The
// third argument tells whether the script is treated as an order story, which turns on the rule
// about loops left playing.
TEST(ScriptChecks, FindEmptyScriptsShortRowsAndLoopsLeftPlaying)
{
    // Exactly eleven cells, the fewest a row may have. Appending ",river" therefore fills the
    // twelfth, the effect column, and dropping the last cell gives the row that is too short.
    const std::string row = "1,NONE,字,1,1,m,0,0,1,0,1";
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool orderStory;
        std::string problem; // empty: none
    } cases[] = {
        {"no rows", {}, false, "行が無い"},
        {"a row of ten cells", {"1,NONE,字,1,1,m,0,0,1,0"}, false, "1行目: 列が足りない"},
        {"eleven cells are enough", {row}, true, ""},
        {"a loop stopped later", {row + ",river", row + ",fall", row + ",stop"}, true, ""},
        {"a loop never stopped", {row + ",night", row}, true, "環境音「night」"},
        {"a loop started after the stop", {row + ",wind", row + ",stop", row + ",telephone"}, true, "環境音「telephone」"},
        {"other effects need no stop", {row + ",fall"}, true, ""},
        {"a main story may leave its loop", {row + ",river"}, false, ""},
        {"a loop that stop cannot end", {row + ",mokugyo", row + ",stop"}, true, "「mokugyo」はstopで止まらない"},
    };
    // Cases with an empty problem must report nothing at all, whereas the others may report more
    // than the part searched for.
    for (const Case& c : cases) {
        // Goes through the same join and split as a real field. The case without rows becomes an
        // empty text, which must be reported as having none.
        TextTable t = MyUtil::textFieldToArrayArray(fixture::lines(c.rows), ",");
        std::string found = joined(MasterCheck::checkScript(t, "SideStoryMasta2", c.orderStory));
        if (c.problem.empty()) EXPECT_EQ(found, "") << c.name;
        else EXPECT_NE(found.find(c.problem), std::string::npos) << c.name << ": " << found;
    }

    // The required length depends on the field name: the same five rows are too few for
    // SideStoryMasta6 and enough for SideStoryMasta7.
    TextTable five = MyUtil::textFieldToArrayArray(fixture::lines(std::vector<std::string>(5, row)), ",");
    EXPECT_NE(joined(MasterCheck::checkScript(five, "SideStoryMasta6", true)).find("6行目が無い"), std::string::npos)
        << "order story 6 flashes at its row 6";
    EXPECT_EQ(joined(MasterCheck::checkScript(five, "SideStoryMasta7", true)), "");

    MasterTexts texts = fixture::texts();
    EXPECT_EQ(joined(MasterCheck::checkScripts(texts)), "");
    // A missing script is returned as a problem, not thrown, and the other scripts still add none.
    // The newline at the end of the expected text comes from joined.
    texts.drop("storyMasta3");
    EXPECT_EQ(joined(MasterCheck::checkScripts(texts)), "★ERROR:TextMastaにテキストフィールド「storyMasta3」が無い\n");
}

} // namespace
