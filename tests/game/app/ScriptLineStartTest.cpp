// Every row of every script, typed out in the box that plays it, wraps without
// opening a line on a closing mark or small kana.
#include "GameRun.h"

#include "game/data/Pro.h"
#include "game/data/StoryFile.h"
#include "game/data/StoryFileData.h"
#include "game/frame/LineStartRule.h"
#include "game/frame/TextWrite.h"
#include "platform/display/Container.h"
#include "platform/host/Application.h"
#include "platform/text/TextField.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One text box under test: where its field sits in the art, and which script files are typed into
// it.
struct Player {
    const char* symbol;
    const char* box;       // the typewriter's field, as the player reads it
    bool speakerPrefix;    // the story players put "speaker:" before a spoken row
    std::function<std::vector<StoryFile*>(Pro&)> scripts;
};

// Collects the files numbered from to to, both ends included. It keeps addresses, so get must
// return references to objects that outlive the list, as those held by Pro do here.
std::vector<StoryFile*> files(int from, int to, const std::function<StoryFile&(int)>& get)
{
    std::vector<StoryFile*> out;
    for (int n = from; n <= to; ++n) out.push_back(&get(n));
    return out;
}

// decodeUtf8 moves i past one character, so the cut keeps all its bytes: for a line opening on "。"
// i becomes 3.
std::string firstCharacter(const std::string& s)
{
    size_t i = 0;
    plat::utf::decodeUtf8(s, i);
    return s.substr(0, i);
}

TEST(ScriptLineStart, NoWrappedLineOfAnyScriptOpensOnAClosingMark)
{
    GameRun g;
    Pro& pro = *g.main().pro;
    // The inner lambdas spell out StoryFile& because a deduced return type would drop the
    // reference, leaving no lasting object to point to.
    const Player players[] = {
        {"Story_pop", "story_txt", true, [](Pro& p) { return files(1, 14, [&](int n) -> StoryFile& { return p.getStoryFile(n); }); }},
        {"OrderMovie_pop", "story_txt", true, [](Pro& p) { return files(1, 33, [&](int n) -> StoryFile& { return p.getSideStoryFile(n); }); }},
        {"Talk_pop", "talkbox.in_box.in_txt", false, [](Pro& p) { return files(1, 1, [&](int n) -> StoryFile& { return p.getTalkFile(n); }); }},
        {"Order_Talk_pop", "talkbox.in_box.in_txt", false, [](Pro& p) { return files(1, 33, [&](int n) -> StoryFile& { return p.getWishTalkFile(n); }); }},
    };
    int wrapped = 0;
    for (const Player& pl : players) {
        // box points into this symbol, so made must stay alive while the rows are typed.
        plat::Ref<plat::DisplayObject> made = g.main().host().createSymbol(pl.symbol);
        auto* box = dynamic_cast<plat::Container&>(*made).findChild<plat::TextField>(pl.box);
        ASSERT_NE(box, nullptr) << pl.symbol << "." << pl.box;
        TextWrite tw(*box);
        for (StoryFile* file : pl.scripts(pro)) {
            for (int r = 1; r <= file->length(); ++r) {
                const StoryFileData& row = file->getRow(r);
                std::string line = row.getTalkString();
                // The prefix takes up room on the first line and so shifts every later break; it
                // has to be there before typing.
                if (pl.speakerPrefix && row.getChar() != StoryFileData::NARRATION) line = row.getChar() + ":" + line;
                // One typewriter serves all rows of a box, so the previous row is cleared first.
                // textAllWrite then puts out the whole row without running frames.
                tw.clearText();
                tw.addText(line);
                tw.writeStart();
                tw.textAllWrite();
                for (int i = 1; i < box->numLines(); ++i) {
                    ++wrapped;
                    EXPECT_FALSE(LineStartRule::mayNotOpenLine(firstCharacter(box->getLineText(i))))
                        << pl.symbol << " row " << r << " line " << i + 1 << ": \"" << box->getLineText(i) << "\" of \"" << line << "\"";
                }
            }
        }
    }
    // Without this, the test would pass even if no row ever wrapped.
    EXPECT_GT(wrapped, 100) << "the scripts' long rows wrap in these boxes";
}

} // namespace
