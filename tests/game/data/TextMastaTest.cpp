// The shipped master texts reach the game through the library clip TextMasta:
// every field holds exactly its content file, line breaks as carriage returns.
#include "game/data/MasterTexts.h"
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
