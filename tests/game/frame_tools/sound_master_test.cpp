// The sound engine on the fake device: the sound table, cutting and
// overlapping, current music, passes, muting by the stored switch, and
// suspension with positions.
#include "game/frame/SoundMaster.h"
#include "platform/core/Clock.h"
#include "platform/sound/FakeAudioBackend.h"
#include "platform/sound/SoundSystem.h"
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using Kind = plat::FakeAudioBackend::Event::Kind;

// The sound table as the game's design gives it: effects are 0 ms, 1 pass, volume 1.0 unless listed.
const char* const kEffects[] = {
    "deny", "collect", "drop_1", "drop_2", "drop_3", "fire", "fall", "clock", "typing", "punch", "heartbeat", "screenshot",
    "caution", "crow", "sidestory", "respawn", "wish", "selectorder", "order_view", "open_bag", "alert", "bgChange",
    "shrinebell", "shrinebellbroke", "tapstone", "brokestone", "brick", "putglass", "wall", "firewood", "weed", "bucket",
    "tallcase", "doorclose", "metal", "saucer", "laundry", "grand", "blood", "shadow", "foot", "baby", "laughing_girl",
    "zizou", "laughing_boy", "writing_board", "tunnel_shadows", "guillotine", "cemetary_woman", "bugsound", "reversesound",
    "calling", "mokugyo", "train", "river", "night", "twilight", "wind", "dashfade", "telephone", "cardoor", "paper", "burn",
    "ignition", "scissors", "hungry", "water_loop"};
// These tables hold only the exceptions. An effect missing from them is expected at offset 0, with
// one pass and volume 1.0. Offsets are in milliseconds.
const std::map<std::string, double> kEffectOffsets = {{"wall", 50}, {"water_loop", 10}};
const std::map<std::string, int> kEffectPasses = {{"typing", 1000}, {"zizou", 1000},   {"calling", 10000}, {"mokugyo", 10000},
                                                  {"train", 10000}, {"river", 10000},  {"night", 10000},   {"twilight", 10000},
                                                  {"wind", 10000},  {"water_loop", 10000}};
// Keyed by volume to keep the list short. The registration test turns it round into a map from id
// to volume.
const std::map<double, std::vector<std::string>> kEffectVolumes = {
    {0.3, {"river", "night", "twilight"}},
    {0.4, {"open_bag", "brick"}},
    {0.5, {"fall", "water_loop"}},
    {0.6, {"collect", "fire", "punch", "order_view"}},
    {0.7, {"selectorder", "shrinebell", "hungry"}},
    {0.8, {"typing", "heartbeat", "respawn", "train", "wind", "telephone"}},
    {0.9, {"drop_1", "drop_2", "drop_3", "clock", "bgChange", "wall"}},
    {1.5, {"wish", "alert", "grand", "dashfade"}},
};
// The id is what the scripts play by, and the symbol names the recording in the sound bank. The
// fake device reports plays under the symbol.
struct Music {
    const char* id;
    const char* symbol;
    double offset, volume;
};
const Music kMusic[] = {
    {"wellbgm", "WellBgmSound", 80, 1.3},         {"notebgm", "NoteBgmSound", 0, 0.5},
    {"mapbgm", "MapBgmSound", 40, 0.6},           {"kaikibgm", "KaikiBgmSound", 0, 0.9},
    {"titlebgm", "TitleSound", 30, 0.5},          {"location1", "PaddySound", 140, 0.4},
    {"location2", "SchoolSound", 128, 0.6},       {"location3", "HospitalSound", 20, 0.6},
    {"location4", "MansionSound", 150, 0.4},      {"location5", "ShelterSound", 150, 0.3},
    {"location6", "MountainSound", 100, 0.5},     {"location7", "ExecuteSound", 50, 0.8},
    {"location8", "CemetarySound", 0, 0.7},       {"location9", "ShrineSound", 80, 0.7},
    {"location10", "TunnelSound", 78, 0.7},       {"tears", "TearsSound", 10, 0.7},
    {"memai", "MemaiSound", 45, 0.7},             {"farewell", "FarewellSound", 50, 0.7},
    {"yourbehind", "YourBehindSound", 80, 0.7},   {"bittersweet", "BittersweetSound", 156, 0.7},
    {"dontmind", "DontmindSound", 0, 0.7},        {"capital", "FlowerCapitalSound", 40, 0.7},
};

// A pass runs from the sound's offset to the end of the recording, so it lasts 1000 ms less the
// offset: 950 ms for "wall", 920 ms for "wellbgm". The advances in the tests are worked out from
// this.
constexpr int kLengthMs = 1000; // every recording of the test bank

plat::PcmData silence(int ms)
{
    plat::PcmData p;
    // Multiplying in size_t before dividing keeps the count exact: 1000 ms gives 44100 samples.
    p.samples.assign(size_t(44100) * size_t(ms) / 1000, 0);
    return p;
}

// Runs the engine on virtual time. A test calls start() once to build it, plays sounds through
// master, moves time with advance() and reads the results from the fake device's event log or from
// the MySound objects.
class SoundEngine : public testing::Test {
protected:
    // The manual clock is installed before start() builds the engine, so everything in it runs on
    // virtual time from the beginning.
    void SetUp() override { plat::setClock(&clock); }
    void TearDown() override
    {
        // The order matters: master was built on the sound system and goes first, and the clock is
        // given back last because it is a member that dies with the fixture.
        master.reset();
        system.reset();
        plat::setClock(nullptr);
    }

    /** Builds the engine as at start-up, with "soundNg" as stored (absent when null). */
    void start(const int* soundNg = nullptr)
    {
        plat::SoundBank bank;
        // A set, because several ids may use the same recording and each symbol needs adding only
        // once.
        std::set<std::string> symbols;
        for (const auto& e : SoundMaster::seTable()) symbols.insert(e.soundClass);
        for (const auto& e : SoundMaster::bgmTable()) symbols.insert(e.soundClass);
        for (const auto& s : symbols) bank.addPcm(s, silence(kLengthMs));
        auto fakeOwned = std::make_unique<plat::FakeAudioBackend>();
        // The raw pointer is taken before ownership moves into the sound system. It is valid only
        // as long as that system lives.
        fake = fakeOwned.get();
        system = std::make_unique<plat::SoundSystem>(std::move(fakeOwned), std::move(bank));
        store = plat::StoreDirectory::memory("omu");
        // Without a value the key is never written, so the engine sees a first start and not a
        // stored 0.
        if (soundNg) store->set("soundNg", plat::StoreValue(int64_t(*soundNg)));
        master = std::make_unique<SoundMaster>(*system, *store);
        // Drops whatever construction reported to the device, so a test counts only the events it
        // causes itself.
        fake->clearEvents();
    }
    /** Virtual time passes and completions arrive, as between two frames. */
    void advance(int ms)
    {
        // The clock moves first and update() then delivers the completions that have fallen due. A
        // test that counts passes advances one pass at a time, so that each follow-on pass starts
        // exactly when the one before it ended.
        clock.advance(ms);
        system->update();
    }
    // The lookup result is dereferenced unchecked, so the id must be registered.
    MySound& se(const std::string& id) { return *master->manager().findSE(id); }
    MySound& bgm(const std::string& id) { return *master->manager().findBGM(id); }
    std::vector<plat::FakeAudioBackend::Event> plays() const { return fake->events(Kind::Play); }

    plat::ManualClock clock;
    // Not owned: the object belongs to system.
    plat::FakeAudioBackend* fake = nullptr;
    std::unique_ptr<plat::SoundSystem> system;
    std::unique_ptr<plat::PersistentStore> store;
    std::unique_ptr<SoundMaster> master;
};

TEST_F(SoundEngine, EveryIdIsRegisteredWithItsOffsetPassesAndVolume)
{
    start();
    const MySoundManager& sm = master->manager();
    // The loops below visit only the ids listed above. These totals are what catches an id that
    // was added to the engine but not to the lists.
    ASSERT_EQ(sm.mySoundSEArr().size(), 67u);
    ASSERT_EQ(sm.mySoundBGMArr().size(), 22u);
    std::map<std::string, double> volumes;
    // Turns the volume table round so that each id can be looked up. An id not found here is
    // expected at 1.0.
    for (const auto& [v, ids] : kEffectVolumes)
        for (const auto& id : ids) volumes[id] = v;
    for (const char* id : kEffects) {
        const MySound* s = sm.findSE(id);
        ASSERT_TRUE(s) << id;
        EXPECT_EQ(s->startTime(), kEffectOffsets.count(id) ? kEffectOffsets.at(id) : 0.0) << id;
        EXPECT_EQ(s->loops(), kEffectPasses.count(id) ? kEffectPasses.at(id) : 1) << id;
        EXPECT_DOUBLE_EQ(s->defVol(), volumes.count(id) ? volumes.at(id) : 1.0) << id;
        bool early = std::string(id) == "putglass" || std::string(id) == "water_loop";
        EXPECT_EQ(s->decoded(), early) << id << ": only the click and the well's ambience are made playable at registration";
        // Effects normally use their id as the symbol. "twilight" is the one exception among them.
        EXPECT_EQ(s->SoundClass(), std::string(id) == "twilight" ? "TwilightSound" : id);
    }
    for (const Music& m : kMusic) {
        const MySound* s = sm.findBGM(m.id);
        ASSERT_TRUE(s) << m.id;
        EXPECT_EQ(s->SoundClass(), m.symbol);
        EXPECT_EQ(s->startTime(), m.offset) << m.id;
        EXPECT_EQ(s->loops(), 100000) << m.id;
        EXPECT_DOUBLE_EQ(s->defVol(), m.volume) << m.id;
        EXPECT_FALSE(s->decoded()) << m.id;
    }
    EXPECT_STREQ(SoundMaster::SE_CLICK, "putglass");
    EXPECT_STREQ(SoundMaster::SE_PUT_GLASS, "putglass");
    EXPECT_STREQ(SoundMaster::SE_OBJCLICK_KNOCKING_WALL, "wall");
    EXPECT_STREQ(SoundMaster::BGM_LOCATION10, "location10");
    EXPECT_STREQ(SoundMaster::BGM_FLOWER_CAPITAL, "capital");
    EXPECT_DOUBLE_EQ(MySoundManager::VOLME_30, 0.3);
    EXPECT_DOUBLE_EQ(MySoundManager::VOLME_250, 2.5);
}

TEST(SoundBankCoverage, ThePlaceholderSoundsCoverEverySymbolOfTheTable)
{
    plat::SoundBank bank;
    bank.loadDirectory(std::string(WELL_SOURCE_DIR) + "/assets/sounds", {.render = false});
    for (const auto* table : {&SoundMaster::seTable(), &SoundMaster::bgmTable()})
        for (const auto& e : *table) {
            const plat::SoundEntry* found = bank.find(e.soundClass);
            ASSERT_TRUE(found) << e.id << " (" << e.soundClass << ") has no placeholder sound";
            // An offset at or past the end of the recording would leave nothing to play.
            EXPECT_GT(found->lengthMs, e.startTime) << e.id << ": the offset must lie inside the recording";
        }
    // Music answers to its id too, so a recording may be named either way.
    for (const auto& e : SoundMaster::bgmTable()) EXPECT_EQ(bank.find(e.id), bank.find(e.soundClass)) << e.id;
}

TEST_F(SoundEngine, AnEffectCutsItselfButOverlapsOthers)
{
    start();
    master->playSE(SoundMaster::SE_OBJCLICK_KNOCKING_WALL);
    advance(300);
    master->playSE(SoundMaster::SE_DENY);
    master->playSE(SoundMaster::SE_OBJCLICK_KNOCKING_WALL);
    // The plays are in call order: the first wall, deny, then the wall again. The shared voice
    // makes the second wall cut the first, while deny goes on sounding on its own.
    auto p = plays();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].offsetMs, 50);
    EXPECT_EQ(p[2].offsetMs, 50) << "the replay starts at its offset again";
    EXPECT_EQ(p[0].voice, p[2].voice) << "one voice per id";
    EXPECT_NE(p[0].voice, p[1].voice);
    EXPECT_TRUE(fake->sounding(p[1].voice));
    EXPECT_TRUE(fake->sounding(p[2].voice));
    // The replay began at 300 ms and lasts 950, so it ends at 1250 ms, exactly now. The first pass
    // would have ended at 950 ms. Had its completion still counted, the state or the play count
    // would be off.
    advance(kLengthMs - 50); // the cut pass never completes; the replay ends now
    EXPECT_EQ(se("wall").playFlg(), 0);
    EXPECT_EQ(fake->playCount("wall"), 2);
}

TEST_F(SoundEngine, CurrentMusicPlaysOnAndAnotherTrackReplacesIt)
{
    start();
    master->playBGM(SoundMaster::BGM_WELL);
    advance(500);
    // The extra arguments make no difference here: a request for the track already playing starts
    // nothing.
    master->playBGM(SoundMaster::BGM_WELL, true, 2.0);
    EXPECT_EQ(fake->playCount("WellBgmSound"), 1) << "asking for the current track again never restarts it";
    master->playBGM(SoundMaster::BGM_MAP);
    auto stops = fake->events(Kind::Stop);
    // Exactly one stop: the repeated request for the well music caused none, and only the change
    // of track did.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].sound, "WellBgmSound");
    EXPECT_EQ(plays().back().sound, "MapBgmSound");
    EXPECT_EQ(plays().back().offsetMs, 40);
    EXPECT_EQ(master->manager().nowBGM(), "mapbgm");
    master->stopBGM();
    EXPECT_EQ(master->manager().nowBGM(), "");
    // stopBGM has cleared the current id, so suspending and resuming find no track to act on. The
    // map music must not come back, and its play count stays at 1.
    master->chudanBGM(); // no current music: nothing
    master->rePlayBGM();
    EXPECT_EQ(fake->playCount("MapBgmSound"), 1);
}

TEST_F(SoundEngine, PassesFollowByCompletionEachFromTheOffset)
{
    start();
    master->playSE(SoundMaster::SE_DENY);
    master->playSE(SoundMaster::SE_TYPING);
    master->playSE(SoundMaster::SE_OBJCLICK_KNOCKING_WALL);
    // Typing starts at offset 0, so every step of 1000 ms completes one pass: five completions
    // make loop_cnt 5, and with the first start that is six plays. The wall runs out within the
    // first step, after 950 ms.
    for (int pass = 1; pass <= 5; ++pass) advance(kLengthMs);
    EXPECT_EQ(se("deny").playFlg(), 0) << "a one-pass effect ends after one pass";
    EXPECT_EQ(fake->playCount("deny"), 1);
    EXPECT_EQ(se("typing").playFlg(), 1) << "typing repeats until stopped";
    EXPECT_EQ(se("typing").loop_cnt(), 5);
    EXPECT_EQ(fake->playCount("typing"), 6);
    EXPECT_EQ(fake->playCount("wall"), 1);
    master->stopSE(SoundMaster::SE_TYPING);
    EXPECT_EQ(se("typing").loop_cnt(), 0);
    advance(kLengthMs);
    EXPECT_EQ(fake->playCount("typing"), 6) << "a stopped sound never continues";

    // Each pass of a repeating sound starts at its offset: the well's water loop at 10 ms.
    master->playSE(SoundMaster::SE_LOOP_WATER);
    // A pass of the water loop lasts 1000 - 10 = 990 ms. Two completions after the first start
    // give three plays.
    advance(kLengthMs - 10);
    advance(kLengthMs - 10);
    std::vector<double> offsets;
    for (const auto& e : plays())
        if (e.sound == "water_loop") offsets.push_back(e.offsetMs);
    EXPECT_EQ(offsets, (std::vector<double>{10, 10, 10}));
}

TEST_F(SoundEngine, ASoundThatRanOutPlaysAllItsPassesAgain)
{
    start();
    // The new id reuses the "deny" recording, and playCount counts by recording, so the plays are
    // looked up under "deny".
    master->manager().addSE("three", "deny", 0, 3, 1.0, false);
    for (int run = 1; run <= 2; ++run) {
        master->playSE("three");
        for (int pass = 0; pass < 3; ++pass) advance(kLengthMs);
        EXPECT_EQ(se("three").playFlg(), 0) << "run " << run;
        // Three plays after the first run and six after the second. If the pass counter were not
        // reset when the sound ran out, the second run would stop short.
        EXPECT_EQ(fake->playCount("deny"), 3 * run) << "run " << run;
    }
}

TEST_F(SoundEngine, MutedSoundsRunSilentlyAndUnmutingRaisesThemAtOnce)
{
    start();
    // Muting plays the sound at volume 0 and does not skip it, so its passes and completion go on
    // as usual.
    master->volOffSE();
    master->playSE(SoundMaster::SE_PLEASE_WISH);
    EXPECT_EQ(plays().back().volume, 0);
    EXPECT_EQ(se("wish").playFlg(), 1);
    advance(400);
    master->volOnSE();
    auto vols = fake->events(Kind::Volume);
    // Unmuting sends a single change, for the one effect then sounding, and raises it to its own
    // volume of 1.5, not to a common level.
    ASSERT_EQ(vols.size(), 1u);
    EXPECT_DOUBLE_EQ(vols[0].volume, 1.5);
    // 400 + 600 = 1000 ms, the whole length of the recording, so the effect ends when it would
    // have ended unmuted.
    advance(600);
    EXPECT_EQ(se("wish").playFlg(), 0) << "muting kept the timing";
    master->volOffBGM();
    master->playBGM(SoundMaster::BGM_TITLE);
    EXPECT_EQ(plays().back().volume, 0);
    master->volOnBGM();
    EXPECT_DOUBLE_EQ(fake->events(Kind::Volume).back().volume, 0.5);
}

TEST_F(SoundEngine, TheStoredSoundSwitchMutesEverythingAtStartUp)
{
    struct Case {
        bool stored;
        int value;
        // Only a stored 1 mutes. An absent key, 0 and 2 all leave the sounds at their table
        // volumes, 0.6 for "collect" and 1.3 for "wellbgm".
        double seVolume, bgmVolume;
    } cases[] = {{false, 0, 0.6, 1.3}, {true, 0, 0.6, 1.3}, {true, 1, 0, 0}, {true, 2, 0.6, 1.3}};
    for (const Case& c : cases) {
        start(c.stored ? &c.value : nullptr);
        master->playSE(SoundMaster::SE_COLLECT);
        master->playBGM(SoundMaster::BGM_WELL);
        auto p = plays();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_DOUBLE_EQ(p[0].volume, c.seVolume) << "soundNg " << (c.stored ? std::to_string(c.value) : "absent");
        EXPECT_DOUBLE_EQ(p[1].volume, c.bgmVolume) << "soundNg " << (c.stored ? std::to_string(c.value) : "absent");
        // The next start() replaces the sound system, so the master built on it has to go first.
        master.reset();
        system.reset();
    }
}

TEST_F(SoundEngine, SuspensionKeepsThePositionAndResumptionGoesOnFromIt)
{
    start();
    master->playBGM(SoundMaster::BGM_WELL);
    // With an offset of 80 a pass lasts 920 ms, so after two such steps the third pass has just
    // begun.
    advance(kLengthMs - 80); // a pass runs from the offset to the end
    advance(kLengthMs - 80);
    advance(300); // two passes done, 300 ms into the third
    master->chudanBGM();
    // The position is counted from the start of the recording: offset 80 plus 300 ms played gives
    // 380. Suspending also sets the pass count back from 2 to 0.
    EXPECT_EQ(bgm("wellbgm").chudan_position(), 380);
    EXPECT_EQ(bgm("wellbgm").chudanFlg(), 1);
    EXPECT_EQ(bgm("wellbgm").loop_cnt(), 0);
    advance(5000);
    EXPECT_EQ(fake->playCount("WellBgmSound"), 3) << "nothing plays while suspended";
    master->rePlayBGM();
    EXPECT_EQ(plays().back().offsetMs, 380);
    // The resumed pass has 1000 - 380 = 620 ms left. When it completes, the next starts from the
    // usual offset of 80, not from the suspended position.
    advance(kLengthMs - 380);
    EXPECT_EQ(plays().back().offsetMs, 80) << "later passes start at the offset";
    EXPECT_EQ(bgm("wellbgm").loop_cnt(), 1) << "the count starts again from the resumption";

    // Effects: only the playing ones are suspended, so only they resume.
    master->playSE(SoundMaster::SE_DENY);
    master->playSE(SoundMaster::SE_TYPING);
    advance(kLengthMs); // deny is over, typing is in its second pass
    advance(250);
    master->chudanSEAll();
    EXPECT_EQ(se("deny").chudanFlg(), 0);
    // Typing has offset 0 and is 250 ms into its second pass, so its position is 250. Deny had
    // ended before the suspension and is not marked, which is why resuming leaves its play count
    // alone.
    EXPECT_EQ(se("typing").chudan_position(), 250);
    int denyPlays = fake->playCount("deny");
    master->rePlaySEAll();
    EXPECT_EQ(fake->playCount("deny"), denyPlays);
    EXPECT_EQ(plays().back().sound, "typing");
    EXPECT_EQ(plays().back().offsetMs, 250);
}

TEST_F(SoundEngine, ResumeWithoutSuspensionAndStopAfterSuspensionStaySilent)
{
    start();
    master->playSE(SoundMaster::SE_TYPING);
    advance(100);
    master->rePlaySEAll(); // not suspended: nothing
    EXPECT_EQ(fake->playCount("typing"), 1);
    master->chudanSEAll();
    // Stopping a suspended sound has to drop the suspension too, or the resume on the next line
    // would bring it back.
    master->stopSE(SoundMaster::SE_TYPING);
    master->rePlaySEAll();
    EXPECT_EQ(fake->playCount("typing"), 1) << "suspend, stop, resume leaves it silent";
    EXPECT_EQ(se("typing").playFlg(), 0);
    master->stopSE(SoundMaster::SE_DENY); // never played: nothing
    master->stopSEAll();
    // The first playSE is the only play in the whole test. Neither resume nor any stop added
    // another.
    EXPECT_TRUE(fake->events(Kind::Play).size() == 1u);
}

TEST_F(SoundEngine, RegistrationKeepsTheFirstAndClampsItsValues)
{
    start();
    MySoundManager& sm = master->manager();
    // The id is taken, so the whole second registration is ignored: recording, offset, passes and
    // volume stay as they were first given.
    sm.addSE("putglass", "deny", 500, 7, 0.1, false);
    EXPECT_EQ(se("putglass").SoundClass(), "putglass");
    EXPECT_EQ(se("putglass").startTime(), 0);
    // Out-of-range values are corrected, not refused: 0 passes becomes 1, and volume 2.6 is cut to
    // 2.5. An empty id, by contrast, adds nothing to the list.
    sm.addSE("loud", "deny", 0, 0, 2.6, false);
    EXPECT_DOUBLE_EQ(se("loud").defVol(), 2.5);
    EXPECT_EQ(se("loud").loops(), 1);
    size_t before = sm.mySoundSEArr().size();
    sm.addSE("", "deny", 0, 1, 1, false);
    EXPECT_EQ(sm.mySoundSEArr().size(), before);
    // An id nobody registered does nothing (the scripts name only registered ids).
    master->playSE("no_such_effect");
    master->playBGM("no_such_music");
    EXPECT_TRUE(plays().empty());
    // A request for unknown music must not become the current track either, or later calls on the
    // current music would look for an id that does not exist.
    EXPECT_EQ(sm.nowBGM(), "");
}

} // namespace
