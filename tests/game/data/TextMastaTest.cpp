// The shipped master texts reach the game through the library clip TextMasta:
// every field holds exactly its content file, line breaks as carriage returns.
#include "game/data/MasterTexts.h"
#include "platform/core/Error.h"
#include "platform/display/MovieClip.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

TEST(TextMasta, EveryFieldHoldsItsContentFileExactly)
{
    const std::string assets = std::string(WELL_SOURCE_DIR) + "/assets";
    plat::SymbolLibrary lib;
    lib.loadFile(assets + "/art/textmasta.json");
    auto clip = lib.createClip("TextMasta");
    MasterTexts fromClip = MasterTexts::fromTextMasta(*clip);
    MasterTexts fromFiles = MasterTexts::loadDirectory(assets + "/content");

    EXPECT_EQ(fromClip.fieldNames(), fromFiles.fieldNames()) << "a content file without its field, or the reverse";
    for (const std::string& name : fromFiles.fieldNames()) {
        ASSERT_TRUE(fromClip.has(name)) << name;
        EXPECT_EQ(fromClip.text(name), fromFiles.text(name)) << name;
    }
}

// The table reader stops at the first empty line, so text after one would be
// lost without a word: it is a developer error naming the file and the line.
TEST(TextMasta, TextAfterAnEmptyLineNamesTheFileAndLine)
{
    struct Case { const char* fileText; int badLine; };
    const Case cases[] = {
        {"1,a\n2,b\n", 0},
        {"1,a\n2,b\n\n\n", 0},          // empty lines at the end are no loss
        {"\n\n1,a\n2,b", 0},            // nor at the start (the reader trims them)
        {"1,a\n  \n2,b", 0},            // a line of spaces is no empty line
        {"1,a\n\n2,b\n", 3},
        {"1,a\r\n2,b\r\n\r\n\r\n5,e\r\n", 5},
        {"1,a\n\n \n\t4,d", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileText);
        MasterTexts texts;
        try {
            texts.set("kaikiMasta", MasterTexts::toFieldText(c.fileText));
            EXPECT_EQ(c.badLine, 0) << "accepted";
        } catch (const plat::DeveloperError& e) {
            std::string what = e.what();
            EXPECT_NE(c.badLine, 0) << what;
            EXPECT_NE(what.find("kaikiMasta.txt の " + std::to_string(c.badLine) + " 行目"), std::string::npos) << what;
        }
    }
}
