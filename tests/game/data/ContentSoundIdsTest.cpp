// Every music and effect id a shipped script names is one the sound table
// knows, so no story row plays silence by a typo.
#include "DataFixture.h"

#include "game/data/Pro.h"
#include "game/frame/SoundMaster.h"

#include <gtest/gtest.h>

#include <set>

// The registry parses the shipped scripts, and each row is then looked up in two sets built once
// from the sound tables. Expectations rather than assertions are used, so one run reports all
// unknown ids with their script and row.
TEST(ShippedContent, ScriptsNameOnlySoundsOfTheSoundTable)
{
    // These words are accepted on top of the table ids: "stop" in both columns, the no-sound value
    // just for effects. A row without an effect passes, while a music id has no such exemption.
    std::set<std::string> music{"stop"}, effects{"stop", StoryFileData::NO_SOUND};
    for (const auto& e : SoundMaster::bgmTable()) music.insert(e.id);
    for (const auto& e : SoundMaster::seTable()) effects.insert(e.id);

    Pro pro(fixture::shippedTexts());
    // Holds the address of what the registry's getter returns, so pro has to stay alive while the
    // list is read.
    struct Script {
        std::string name;
        const StoryFile* file;
    };
    std::vector<Script> scripts{{"talkFile1", &pro.getTalkFile(1)}};
    for (int n = 1; n <= 14; ++n) scripts.push_back({"storyMasta" + std::to_string(n), &pro.getStoryFile(n)});
    for (int n = 1; n <= 33; ++n) {
        scripts.push_back({"SideStoryMasta" + std::to_string(n), &pro.getSideStoryFile(n)});
        scripts.push_back({"wishTalkMasta" + std::to_string(n), &pro.getWishTalkFile(n)});
    }
    for (const Script& s : scripts) {
        // Rows count from 1, so length() itself is the last valid row.
        for (int r = 1; r <= s.file->length(); ++r) {
            const StoryFileData& row = s.file->getRow(r);
            EXPECT_TRUE(music.count(row.getBgmID())) << s.name << " row " << r << ": music \"" << row.getBgmID() << "\"";
            EXPECT_TRUE(effects.count(row.getSoundEffect()))
                << s.name << " row " << r << ": effect \"" << row.getSoundEffect() << "\"";
        }
    }
}
