// Recipes rendered off the loading thread (a play waits only for its own
// sound) and kept in the sound cache between runs: the samples are those of
// a load that renders everything at once, whatever the cache holds.
#include "platform/sound/FakeAudioBackend.h"
#include "platform/sound/SoundBank.h"
#include "platform/sound/SoundCache.h"
#include "platform/sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// The assertions below count on exactly three recipes, and the changed-recipe test searches for
// the text "freq": 110 with this spacing, so reformatting the drone line breaks it.
const char* kRecipes = R"({"sounds": {
    "drone": {"length": 0.5, "loop": true, "layers": [{"type": "tone", "freq": 110, "tremolo": {"rate": 3, "depth": 0.4}}]},
    "knock": {"length": 0.3, "layers": [{"type": "noise", "color": "brown", "repeat": {"count": 3, "interval": 0.08}}]},
    "bell": {"length": 0.4, "channels": 2, "echo": {"delay": 0.05, "feedback": 0.3, "mix": 0.4},
             "layers": [{"type": "tone", "freq": 660, "pan": -0.5, "reverse": true}, {"type": "tone", "freq": 990, "pan": 0.5}]}
}})";

struct Folder {
    // The process id and test name keep tests that run side by side out of each other's folder.
    // current_test_info() is null outside a running test, so a Folder has to be created inside a
    // test body.
    fs::path path = fs::temp_directory_path() / ("well-sound-cache-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder()
    {
        // Files left under the same name would show up as cache hits, so the folder starts empty.
        fs::remove_all(path);
        fs::create_directories(path / "sounds");
        write("sounds/recipes.json", kRecipes);
    }
    ~Folder() { fs::remove_all(path); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load reads it. An existing file is replaced whole.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
    // Gives an empty list while the cache folder does not exist. The order is whatever the
    // directory iteration yields, so callers may not assume which recipe a given entry belongs to.
    std::vector<fs::path> cached() const
    {
        std::vector<fs::path> out;
        if (fs::is_directory(path / "cache"))
            for (auto& e : fs::directory_iterator(path / "cache"))
                out.push_back(e.path());
        return out;
    }
};

std::map<std::string, std::vector<int16_t>> samplesOf(SoundBank& bank)
{
    // Background renders must be finished before pcm is read. A sound that still has none is
    // mapped to an empty vector, which fails the comparison instead of dereferencing null.
    bank.awaitAll();
    std::map<std::string, std::vector<int16_t>> out;
    for (const std::string& n : bank.names())
        out[n] = bank.find(n)->pcm ? bank.find(n)->pcm->samples : std::vector<int16_t>{};
    return out;
}

SoundBank load(const Folder& f, bool background, bool cached)
{
    SoundBank bank;
    // The settings have to be in place before loadDirectory, which is the call that starts acting
    // on them.
    bank.setRendering({.background = background, .cacheDir = cached ? f.path / "cache" : fs::path()});
    bank.loadDirectory(f.path / "sounds");
    return bank;
}

TEST(BackgroundRendering, APlayWaitsOnlyForItsOwnSoundAndGetsTheSameSamples)
{
    Folder f;
    // Rendering in the foreground without a cache gives the reference samples for the comparisons
    // below.
    SoundBank all = load(f, false, false);
    EXPECT_EQ(all.pendingCount(), 0u);
    const auto expected = samplesOf(all);
    ASSERT_EQ(expected.size(), 3u);
    for (auto& [name, s] : expected)
        EXPECT_FALSE(s.empty()) << name;

    SoundSystem sound(std::make_unique<FakeAudioBackend>(), load(f, true, false));
    EXPECT_EQ(sound.bank().pendingCount(), 3u) << "the load returns before the samples are taken";
    sound.play("knock");
    // Three pending less the one played. The count follows samples taken rather than renders
    // finished, so it does not depend on how far the workers have got.
    EXPECT_EQ(sound.bank().pendingCount(), 2u);
    ASSERT_TRUE(sound.bank().find("knock")->pcm);
    EXPECT_EQ(sound.bank().find("knock")->pcm->samples, expected.at("knock"));
    EXPECT_FALSE(sound.bank().find("bell")->pcm) << "untouched until it is needed";
    sound.preload("bell");
    EXPECT_EQ(sound.bank().find("bell")->pcm->samples, expected.at("bell"));
    EXPECT_EQ(samplesOf(sound.bank()), expected);
}

TEST(BackgroundRendering, ABankDroppedWhileRenderingStopsItsWorkers)
{
    Folder f;
    // The returned bank is a temporary destroyed at the end of the statement, most likely with
    // renders still under way. Repeating it varies the moment at which the workers are
    // interrupted.
    for (int i = 0; i < 5; ++i)
        load(f, true, false); // must neither hang nor touch freed memory (the sanitizer build watches)
}

TEST(SoundCacheFiles, ALaterLoadReadsTheSamplesAndABrokenOrChangedEntryIsRenderedAgain)
{
    Folder f;
    // samplesOf takes a non-const reference, which a returned temporary cannot bind to; the heap
    // copy lives until the full expression ends.
    const auto expected = samplesOf(*std::make_unique<SoundBank>(load(f, false, false)));

    SoundBank first = load(f, true, true);
    // samplesOf waits for every render, so it has to come before the cache files are counted.
    EXPECT_EQ(samplesOf(first), expected);
    EXPECT_EQ(first.cacheHits(), 0u);
    ASSERT_EQ(f.cached().size(), 3u) << "one file per recipe, no temporary left";

    SoundBank second = load(f, false, true);
    EXPECT_EQ(second.cacheHits(), 3u);
    EXPECT_EQ(samplesOf(second), expected);

    // A truncated file and one with a changed sample both miss, and are written again whole.
    auto files = f.cached();
    fs::resize_file(files[0], fs::file_size(files[0]) / 2);
    {
        // Opening for both input and output keeps the existing content. Overwriting the last byte
        // leaves the size as it was, so a length check alone would not notice this damage.
        std::fstream io(files[1], std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(std::streamoff(fs::file_size(files[1]) - 1));
        io.put('\x55');
    }
    SoundBank third = load(f, false, true);
    // Three entries less the truncated one and the altered one leave one hit.
    EXPECT_EQ(third.cacheHits(), 1u);
    EXPECT_EQ(samplesOf(third), expected);
    // Three hits again show that the previous load replaced both damaged entries.
    EXPECT_EQ(load(f, false, true).cacheHits(), 3u);

    // Loaded in the background, a cached sound is read at its first play; a file spoilt
    // meanwhile is noticed then, and the sound rendered again.
    SoundBank later = load(f, true, true);
    // All three entries are spoilt after the load and before any samples are taken, so matching
    // samples can only come from rendering again.
    for (const fs::path& p : f.cached()) {
        std::fstream io(p, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(-2, std::ios::end);
        io.put('\x7f');
    }
    EXPECT_EQ(samplesOf(later), expected);

    // A changed recipe has another key: the old samples are never played for it.
    std::string changed = kRecipes;
    // 11 is the length of the searched text. Had it not been found, replace would throw
    // out_of_range rather than leave the recipe unchanged.
    changed.replace(changed.find("\"freq\": 110"), 11, "\"freq\": 220");
    f.write("sounds/recipes.json", changed);
    SoundBank fourth = load(f, false, true);
    // Only the drone recipe differs, so knock and bell still hit: 3 - 1 = 2.
    EXPECT_EQ(fourth.cacheHits(), 2u);
    EXPECT_NE(samplesOf(fourth).at("drone"), expected.at("drone"));
}

TEST(SoundCacheFiles, AFolderThatCannotBeWrittenStillGivesEverySound)
{
    Folder f;
    // A regular file at the cache path makes creating the folder fail even for a user whom
    // permissions would not stop.
    f.write("cache", "a file where the folder should be");
    SoundBank bank = load(f, false, true);
    for (auto& [name, s] : samplesOf(bank))
        EXPECT_FALSE(s.empty()) << name;
}

TEST(SoundCacheFiles, TheKeyFollowsTheRecipeNotItsLayout)
{
    auto recipe = [](const std::string& json) { return parseRecipes(json, "x.json").at(0); };
    const SoundRecipe a = recipe(R"({"sounds": {"s": {"length": 1, "layers": [{"type": "noise"}]}}})");
    // Same values as the first recipe, but with other whitespace and the two members swapped.
    const SoundRecipe spaced = recipe("{\"sounds\":{\"s\":{ \"layers\" : [{\"type\":\"noise\"}],\n \"length\":1 }}}");
    const SoundRecipe longer = recipe(R"({"sounds": {"s": {"length": 2, "layers": [{"type": "noise"}]}}})");
    EXPECT_EQ(SoundCache::keyOf(a, 44100), SoundCache::keyOf(spaced, 44100));
    EXPECT_NE(SoundCache::keyOf(a, 44100), SoundCache::keyOf(longer, 44100));
    // The second argument is part of the key too, so samples made for 44100 are not taken for
    // 48000.
    EXPECT_NE(SoundCache::keyOf(a, 44100), SoundCache::keyOf(a, 48000));
}

} // namespace
