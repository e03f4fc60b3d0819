// The thirty field objects played through their break: which clip a tap
// plays, when the break sound comes, and which clips the end of the wait
// sends back to frame 1, against the stages' tables.
#include "LocationRun.h"

#include <set>

namespace {

// The tap state in which the break sound must first be heard: 2 for AtBreak, 3 for AtAnimationEnd.
// AfterFadeOut gives 3 as well, except in slot 2, whose cycle has one more state before the wait,
// so there it gives 4.
enum class Sound { AtBreak, AtAnimationEnd, AfterFadeOut };

// What one object must do when its last hit point is tapped away. The animation and backToFrame1
// strings are child names as findChild takes them, so a name must match one in kCandidates or the
// reset check never looks at it.
struct Row {
    int location, slot;
    const char* object;
    const char* animation;
    Sound sound;
    std::set<std::string> backToFrame1;
    const char* breakSound = "brokestone";
};

// These sets name the clips that must stand on frame 1 once the wait is over. A candidate clip
// left out of its row's set must be somewhere else at that moment, so a missing name fails just as
// a surplus one does.
const std::set<std::string> D = {"_in._in"};
const std::set<std::string> DI = {"_in._in", "_in"};
const std::set<std::string> DT = {"_in._in", "_in._in._in"};

const Row kRows[] = {
    {1, 1, "kakashiMC", "_in", Sound::AtBreak, D},
    {1, 2, "nouguMC", "_in._in._in", Sound::AfterFadeOut, D},
    {1, 3, "strawMC", "_in", Sound::AtBreak, DI},
    {2, 1, "deskMC", "_in", Sound::AtBreak, D},
    {2, 2, "tanaMC", "_in", Sound::AtAnimationEnd, D},
    {2, 3, "clockMC", "_in", Sound::AtBreak, DI},
    {3, 1, "karteMC", "_in._in._in", Sound::AtBreak, D},
    {3, 2, "medicineMC", "_in", Sound::AtAnimationEnd, D},
    {3, 3, "coatMC", "_in", Sound::AtBreak, DI},
    {4, 1, "dollMC", "_in._in._in", Sound::AtBreak, DT},
    {4, 2, "memoMC", "_in._in._in", Sound::AtAnimationEnd, DT},
    {4, 3, "clothMC", "_in", Sound::AtBreak, DI},
    {5, 1, "helmMC", "_in", Sound::AfterFadeOut, D},
    {5, 2, "candyMC", "_in", Sound::AfterFadeOut, D},
    {5, 3, "bulletMC", "_in", Sound::AfterFadeOut, DI},
    {6, 1, "leafMC", "_in", Sound::AtBreak, D},
    {6, 2, "bikeMC", "_in", Sound::AtAnimationEnd, D},
    {6, 3, "wasurenaMC", "_in", Sound::AtBreak, DI},
    {7, 1, "seedMC", "_in", Sound::AfterFadeOut, {"_in"}},
    {7, 2, "ironMC", "_in._in._in", Sound::AfterFadeOut, DT},
    {7, 3, "stoneMC", "_in._in._in", Sound::AfterFadeOut, DT},
    {8, 1, "umbrellaMC", "_in", Sound::AfterFadeOut, D},
    {8, 2, "photoMC", "_in", Sound::AfterFadeOut, DI},
    {8, 3, "pottaryMC", "_in._in._in", Sound::AfterFadeOut, DT},
    {9, 1, "inuMC", "_in", Sound::AfterFadeOut, {"_in"}},
    {9, 2, "bellMC", "_in._in", Sound::AtAnimationEnd, {"_in"}, "shrinebellbroke"},
    {9, 3, "rockMC", "_in", Sound::AfterFadeOut, DI},
    {10, 1, "labelMC", "_in", Sound::AfterFadeOut, D},
    {10, 2, "boneMC", "_in", Sound::AfterFadeOut, D},
    {10, 3, "socksMC", "_in", Sound::AfterFadeOut, D},
};

// The clips probed on each object. An object need not have all three, which is why they are looked
// up with findChild and a null result is skipped.
const char* const kCandidates[] = {"_in", "_in._in", "_in._in._in"};

} // namespace

TEST(StageCycleTable, EveryObjectPlaysItsClipBreaksWithItsSoundAndResetsItsClips)
{
    // Each location gets a fresh run, which its three rows then share. They are played one after
    // another, each to the end of its cycle, so the object broken before is already cooling.
    for (int location = 1; location <= 10; ++location) {
        LocationRun r;
        for (int slot = 1; slot <= 3; ++slot)
            r.save().setAreaObjectHP(location, slot, 1); // the next tap is the last
        r.enter(location);
        r.lightUp();
        r.g.frames(30);
        for (const Row& row : kRows) {
            if (row.location != location)
                continue;
            SCOPED_TRACE(std::string(row.object) + " of location " + std::to_string(row.location));
            CycleStage* st = r.stage();
            plat::MovieClip* obj = st->fieldObject(row.slot);
            ASSERT_EQ(obj->name(), row.object);
            // Slot 2 passes through an extra state, so its wait is state 4 where the other slots
            // wait in state 3.
            bool dropFirst = row.slot == 2;

            r.tapObject(row.slot);
            ASSERT_NE(st->tapState(row.slot), 0) << "the tap is taken";
            auto* anim = obj->child<plat::MovieClip>(row.animation);
            EXPECT_TRUE(anim->isPlaying()) << "the tap plays " << row.animation;
            for (const char* c : kCandidates) {
                auto* other = obj->findChild<plat::MovieClip>(c);
                // A clip with a single frame has nothing to play, so it is left out of the check
                // that the tap starts no other clip.
                if (other && other != anim && other->totalFrames() > 1) {
                    EXPECT_FALSE(other->isPlaying()) << c << " does not play";
                }
            }

            // Step by step: the state in which the break sound is first heard.
            int soundState = -1, breaks = r.plays(row.breakSound);
            bool reset = false;
            // The 200 frames are a guard against a cycle that never ends; the check for state 0
            // after the loop reports that case.
            for (int f = 0; f < 200 && st->tapState(row.slot) != 0; ++f) {
                int waiting = dropFirst ? 4 : 3;
                if (!reset && st->tapState(row.slot) == waiting) {
                    // Every candidate away from frame 1 before the wait ends.
                    for (const char* c : kCandidates)
                        if (auto* clip = obj->findChild<plat::MovieClip>(c))
                            clip->gotoAndStop(clip->totalFrames());
                    // The clips are moved once, on entering the wait. Moving them again later
                    // would hide a reset made by the stage.
                    reset = true;
                }
                r.g.frames(1);
                // The state is read after the frame has run, so it is the state that frame's step
                // ended in. Later frames leave soundState alone because it is no longer negative.
                if (soundState < 0 && r.plays(row.breakSound) > breaks)
                    soundState = st->tapState(row.slot);
                // The first frame after the wait is the moment to look: later steps could move the
                // clips again.
                if (reset && st->tapState(row.slot) == waiting + 1) {
                    for (const char* c : kCandidates) {
                        auto* clip = obj->findChild<plat::MovieClip>(c);
                        // A single-frame clip is on frame 1 whatever happens, so it would fail for
                        // a row that does not list it.
                        if (!clip || clip->totalFrames() < 2)
                            continue;
                        EXPECT_EQ(clip->currentFrame() == 1, row.backToFrame1.count(c) == 1) << c << " at the end of the wait";
                    }
                    reset = false;
                }
            }
            EXPECT_EQ(st->tapState(row.slot), 0) << "the cycle ends";
            EXPECT_EQ(r.plays(row.breakSound), breaks + 1) << "one break sound";
            EXPECT_EQ(st->objectState(row.slot), 0) << "cooling";
            // For example, nouguMC is AfterFadeOut in slot 2 and expects 4, while helmMC is
            // AfterFadeOut in slot 1 and expects 3. If the sound was never heard, soundState is
            // still -1 and matches none of them.
            int expected = row.sound == Sound::AtBreak ? 2 : row.sound == Sound::AtAnimationEnd ? 3 : dropFirst ? 4 : 3;
            EXPECT_EQ(soundState, expected) << "the break sound's moment";
        }
    }
}
