// What assets/content/README.md says of the shipped content beyond what
// start-up checks: speakers from the list, backgrounds that exist with their
// frames, cooling times, the materials and prerequisites of orders, the light
// flag of the phenomena a stage hosts, and ambient loops that are stopped.
#include "DataFixture.h"

#include "game/data/MasterCheck.h"
#include "game/data/MasterCells.h"
#include "game/frame/Utility.h"
#include "platform/display/MovieClip.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

TextTable table(const MasterTexts& texts, const std::string& field)
{
    return MyUtil::textFieldToArrayArray(texts.text(field), ",");
}

} // namespace

TEST(ContentClaims, ScriptsNameListedSpeakersAndBackgroundsThatExist)
{
    const std::set<std::string> speakers = {"NONE", "僕", "井戸", "お婆さん", "母さん", "父さん", "少年", "女の子", "男の子",
                                            "青年A", "青年B", "青年C", "村人B", "村人C", "村人D", "村人E", "村人F",
                                            "影", "先生", "医者", "声", "祖母", "祖母の手紙", "祖母の日記"};
    // The README's table of backgrounds and their frames.
    const std::map<std::string, int> backgroundFrames = {
        {"Story_1", 5}, {"Story_2", 5}, {"Story_3", 5}, {"Story_4", 5}, {"Story_6", 5}, {"Story_7", 5},
        {"SideStory_1", 4}, {"SideStory_2", 10}, {"SideStory_3", 6}, {"SideStory_4", 5}, {"SideStory_5", 5}, {"SideStory_6", 5},
    };
    plat::SymbolLibrary art;
    art.loadDirectory(std::string(WELL_SOURCE_DIR) + "/assets/art");
    MasterTexts texts = fixture::shippedTexts();
    for (const std::string& field : MasterCheck::scriptFieldNames()) {
        bool main = field.rfind("storyMasta", 0) == 0, order = field.rfind("SideStoryMasta", 0) == 0;
        TextTable rows = table(texts, field);
        for (size_t l = 1; l < rows.size(); ++l) {
            SCOPED_TRACE(field + " row " + std::to_string(l));
            EXPECT_TRUE(speakers.count(MasterCells::cellText(rows[l], 2))) << "speaker " << MasterCells::cellText(rows[l], 2);
            if (!main && !order)
                continue; // the talk players show no background
            std::string symbol = (main ? "Story_" : "SideStory_") + std::to_string(MasterCells::cellInt(rows[l], 4));
            auto frames = backgroundFrames.find(symbol);
            ASSERT_NE(frames, backgroundFrames.end()) << symbol << " is not in the README's table";
            int frame = MasterCells::cellInt(rows[l], 5);
            EXPECT_GE(frame, 1);
            EXPECT_LE(frame, frames->second) << symbol;
            // Once the backgrounds are drawn, the art must hold those frames too.
            if (art.has(symbol)) {
                EXPECT_LE(frame, art.createClip(symbol)->totalFrames()) << symbol << " in the art";
            }
        }
    }
}

TEST(ContentClaims, TablesKeepTheirStatedRanges)
{
    MasterTexts texts = fixture::shippedTexts();
    TextTable sozai = table(texts, "sozaiMasta");
    for (size_t l = 2; l < sozai.size(); ++l) {
        int cooling = MasterCells::cellInt(sozai[l], 5);
        EXPECT_GE(cooling, 30) << "material " << l - 1;
        EXPECT_LE(cooling, 2400) << "material " << l - 1;
    }
    TextTable orders = table(texts, "ordermasta");
    for (size_t o = 1; o < orders.size(); ++o) {
        std::set<int> materials;
        for (int s = 0; s < 3; ++s) materials.insert(MasterCells::cellInt(orders[o], 4 + 2 * s));
        materials.erase(0);
        EXPECT_EQ(materials.size(), 3u) << "order " << o << " wants three different materials";
        EXPECT_LT(MasterCells::cellInt(orders[o], 11), static_cast<int>(o)) << "order " << o << "'s prerequisite";
    }
    TextTable kaiki = table(texts, "kaikiMasta");
    // The darkness of a stage takes every touch on the field, so its phenomena need the light.
    for (int hosted : {11, 12, 13, 16, 18, 19})
        EXPECT_EQ(MasterCells::cellInt(kaiki[hosted], 7), 1) << "phenomenon " << hosted;
}

TEST(ContentClaims, EveryScriptStopsTheAmbientLoopsItStarts)
{
    MasterTexts texts = fixture::shippedTexts();
    const auto& loops = MasterCheck::ambientLoops();
    for (const std::string& field : MasterCheck::scriptFieldNames()) {
        TextTable rows = table(texts, field);
        std::string playing;
        for (size_t l = 1; l < rows.size(); ++l) {
            std::string se = MasterCells::cellText(rows[l], 12);
            if (se == "stop") playing.clear();
            else if (std::find(loops.begin(), loops.end(), se) != loops.end()) playing = se;
        }
        EXPECT_EQ(playing, "") << field << " leaves " << playing << " playing";
    }
}
