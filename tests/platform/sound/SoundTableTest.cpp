// Every sound the game's sound table names is in assets/sounds, renders to
// audible PCM of its recipe's length, and the sounds the game repeats pass
// after pass are authored as seamless loops from the game's offset.
#include "platform/sound/SoundBank.h"
#include "platform/sound/SoundRecipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace plat;
namespace fs = std::filesystem;

namespace {

const fs::path kDir = fs::path(WELL_SOURCE_DIR) / "assets" / "sounds";

// The ids are pinned from three sides: the array's length is asserted to be 67, each id must be
// found in the bank, and the bank's size must equal effects plus music. Adding or dropping an
// effect therefore means changing the asset, this list and the asserted count together.
const char* const kEffects[] = {
    "deny", "collect", "drop_1", "drop_2", "drop_3", "fire", "fall", "clock", "typing", "punch", "heartbeat",
    "screenshot", "caution", "crow", "sidestory", "respawn", "wish", "selectorder", "order_view", "open_bag", "alert",
    "bgChange", "shrinebell", "shrinebellbroke", "tapstone", "brokestone", "brick", "putglass", "wall", "firewood",
    "weed", "bucket", "tallcase", "doorclose", "metal", "saucer", "laundry", "grand", "blood", "shadow", "foot", "baby",
    "laughing_girl", "zizou", "laughing_boy", "writing_board", "tunnel_shadows", "guillotine", "cemetary_woman",
    "bugsound", "reversesound", "calling", "mokugyo", "train", "river", "night", "twilight", "wind", "dashfade",
    "telephone", "cardoor", "paper", "burn", "ignition", "scissors", "hungry", "water_loop",
};

/** Effects the game plays for hundreds of passes; offsets of the ones that do not start at 0. */
const std::set<std::string> kLoopedEffects = {"typing", "zizou", "calling", "mokugyo", "train", "river",
                                              "night", "twilight", "wind", "water_loop"};
// In seconds, like a recipe's loopStart. "wall" is not in kLoopedEffects, so its offset is
// compared with loopStart only if its recipe loops, but it still raises the shortest length
// allowed.
const std::map<std::string, double> kEffectOffsets = {{"wall", 0.05}, {"water_loop", 0.01}};

// One track under two names: symbol and id must both lead to the same bank entry, while its recipe
// is looked up by symbol.
struct Music {
    const char* symbol;
    const char* id;
    double offset; // seconds
};
const Music kMusic[] = {
    {"WellBgmSound", "wellbgm", 0.08},       {"NoteBgmSound", "notebgm", 0},
    {"MapBgmSound", "mapbgm", 0.04},         {"KaikiBgmSound", "kaikibgm", 0},
    {"TitleSound", "titlebgm", 0.03},        {"PaddySound", "location1", 0.14},
    {"SchoolSound", "location2", 0.128},     {"HospitalSound", "location3", 0.02},
    {"MansionSound", "location4", 0.15},     {"ShelterSound", "location5", 0.15},
    {"MountainSound", "location6", 0.1},     {"ExecuteSound", "location7", 0.05},
    {"CemetarySound", "location8", 0},       {"ShrineSound", "location9", 0.08},
    {"TunnelSound", "location10", 0.078},    {"TearsSound", "tears", 0.01},
    {"MemaiSound", "memai", 0.045},          {"FarewellSound", "farewell", 0.05},
    {"YourBehindSound", "yourbehind", 0.08}, {"BittersweetSound", "bittersweet", 0.156},
    {"DontmindSound", "dontmind", 0},        {"FlowerCapitalSound", "capital", 0.04},
};

/** Loaded once for the whole binary: rendering every sound is the slow part. */
const SoundBank& bank()
{
    // The lambda runs at the first call, so whichever test asks first pays for the load. The bank
    // is const from then on.
    static const SoundBank b = [] {
        SoundBank s;
        s.loadDirectory(kDir);
        return s;
    }();
    return b;
}

std::map<std::string, SoundRecipe> recipes()
{
    // Keyed by the name inside the recipe, not by file name, since one file may yield several
    // recipes. For a name met twice, emplace keeps the first, and directory order is unspecified.
    std::map<std::string, SoundRecipe> out;
    for (const auto& f : fs::directory_iterator(kDir)) {
        if (f.path().extension() != ".json")
            continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        // The key is copied from r.name before r is moved into the value, because a pair builds
        // its first member first.
        for (SoundRecipe& r : parseRecipes(text.str(), f.path().string()))
            out.emplace(r.name, std::move(r));
    }
    return out;
}

void expectAudible(const SoundEntry& e)
{
    ASSERT_TRUE(e.pcm) << e.name;
    const PcmData& p = *e.pcm;
    EXPECT_EQ(p.sampleRate, 44100) << e.name;
    EXPECT_TRUE(p.channels == 1 || p.channels == 2) << e.name;
    EXPECT_DOUBLE_EQ(p.lengthMs(), e.lengthMs) << e.name;
    double peak = 0, sum = 0;
    for (int16_t s : p.samples) {
        // Samples are scaled to about -1..1, so the limits below are fractions of full scale: 0.3
        // is a sample value of about 9830.
        peak = std::max(peak, std::fabs(s / 32767.0));
        sum += (s / 32767.0) * (s / 32767.0);
    }
    // The max keeps an empty buffer from dividing by zero; it then gives an rms of 0 and fails
    // both limits. The rms is needed beside the peak: one full-scale click in 44100 samples has a
    // peak of 1 but an rms of only about 0.005.
    double rms = std::sqrt(sum / double(std::max<size_t>(1, p.samples.size())));
    EXPECT_GT(peak, 0.3) << e.name << " is nearly silent";
    EXPECT_GT(rms, 0.01) << e.name << " is mostly silence";
}

TEST(SoundTable, EveryEffectIdHasARecipeThatSounds)
{
    ASSERT_EQ(std::size(kEffects), 67u);
    auto all = recipes();
    for (const char* id : kEffects) {
        SCOPED_TRACE(id);
        const SoundEntry* e = bank().find(id);
        ASSERT_TRUE(e) << "no sound \"" << id << "\"";
        expectAudible(*e);
        const SoundRecipe& r = all.at(e->name);
        // The check goes one way: a listed effect must loop, but an unlisted one may loop too, and
        // then its loop start is still checked below.
        if (kLoopedEffects.count(id)) {
            EXPECT_TRUE(r.loop) << "the game repeats it pass after pass: it needs a seamless loop";
        }
        auto off = kEffectOffsets.find(id);
        // At least 50 ms must remain after the offset: "wall" needs more than 0.05 * 1000 + 50 =
        // 100 ms, an effect without an offset more than 50.
        EXPECT_GT(e->lengthMs, (off == kEffectOffsets.end() ? 0.0 : off->second * 1000) + 50);
        EXPECT_LE(e->lengthMs, 6000) << "effects stay short";
        if (r.loop) {
            EXPECT_DOUBLE_EQ(r.loopStart, off == kEffectOffsets.end() ? 0.0 : off->second);
        }
    }
    const SoundEntry* twilight = bank().find("TwilightSound");
    ASSERT_TRUE(twilight);
    EXPECT_EQ(twilight->name, "twilight");
}

TEST(SoundTable, EveryMusicTrackHasADistinctSeamlessLoopFromItsOffset)
{
    ASSERT_EQ(std::size(kMusic), 22u);
    auto all = recipes();
    std::set<std::vector<int16_t>> seen;
    for (const Music& m : kMusic) {
        SCOPED_TRACE(m.symbol);
        const SoundEntry* bySymbol = bank().find(m.symbol);
        ASSERT_TRUE(bySymbol) << "no sound \"" << m.symbol << "\"";
        EXPECT_EQ(bank().find(m.id), bySymbol) << "the id \"" << m.id << "\" names the same track";
        expectAudible(*bySymbol);
        EXPECT_GE(bySymbol->lengthMs, 4000);
        EXPECT_LE(bySymbol->lengthMs, 20000);
        const SoundRecipe& r = all.at(m.symbol);
        EXPECT_TRUE(r.loop);
        EXPECT_DOUBLE_EQ(r.loopStart, m.offset);
        // Distinct: no two tracks share their first second.
        std::vector<int16_t> head(bySymbol->pcm->samples.begin(), bySymbol->pcm->samples.begin() + 44100);
        // insert reports false when an equal vector is already in the set, which is how a repeated
        // track shows.
        EXPECT_TRUE(seen.insert(head).second);
    }
    // 67 + 22 = 89 entries. A track's symbol and id must count as one entry here.
    EXPECT_EQ(bank().size(), std::size(kEffects) + std::size(kMusic)) << "a sound the table does not name";
}

} // namespace
