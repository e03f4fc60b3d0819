// Completion, replacement, suspension and volume rules of SoundSystem, on the
// fake device driven by a manual clock.
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/sound/FakeAudioBackend.h"
#include "platform/sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

using namespace plat;
using Kind = FakeAudioBackend::Event::Kind;

namespace {

// One zero sample per frame, multiplied before dividing so that whole lengths stay exact: 100 ms
// gives 4410 samples and 1000 ms gives 44100.
PcmData silence(int ms)
{
    PcmData p;
    p.samples.assign(size_t(44100) * size_t(ms) / 1000, 0);
    return p;
}

// Each test moves m_clock by hand, lets update() deliver what is due, and then compares
// m_completed with the events the fake device recorded. Nothing waits on real time, so boundaries
// can be checked to the millisecond.
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock is installed before the device and the system are built, so neither
        // sees another clock.
        setClock(&m_clock);
        SoundBank bank;
        bank.addPcm("short", silence(100));
        bank.addPcm("long", silence(1000));
        auto fake = std::make_unique<FakeAudioBackend>();
        // The pointer is taken before the move, after which the system owns the device.
        m_fake = fake.get();
        m_sound = std::make_unique<SoundSystem>(std::move(fake), std::move(bank));
    }
    void TearDown() override
    {
        // The system goes first, while the clock it ran on is still installed; the clock is then
        // uninstalled before m_clock itself is destroyed.
        m_sound.reset();
        setClock(nullptr);
    }

    /** Moves virtual time on and lets the system deliver, as the host does each frame. */
    void advance(int ms)
    {
        m_clock.advance(ms);
        m_sound->update();
    }

    /** A channel whose completions are counted, with the sound each completion was for. */
    Ref<SoundChannel> counted()
    {
        Ref<SoundChannel> ch = m_sound->createChannel();
        // The listener captures the fixture, and it records the name at delivery, which tells the
        // completion of a new play from that of the one it replaced.
        ch->onComplete([this](SoundChannel& c) { m_completed.push_back(c.sound()); });
        return ch;
    }

    ManualClock m_clock;
    // Not owned: it dangles as soon as m_sound is reset.
    FakeAudioBackend* m_fake = nullptr;
    std::unique_ptr<SoundSystem> m_sound;
    std::vector<std::string> m_completed;
};

TEST_F(SoundSystemTest, CompletesWhenTheRestOfTheSoundHasPlayed)
{
    struct Case {
        const char* sound;
        double offsetMs;
        int remainingMs; // until the completion
    };
    // The remainder is the length less the offset, so 1000 - 250 = 750. Offsets at or past the end
    // leave 0, and a negative one counts as 0, leaving the full 1000.
    const Case cases[] = {
        {"long", 0, 1000}, {"long", 250, 750}, {"short", 99, 1}, {"long", 1000, 0}, {"long", 5000, 0}, {"long", -20, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + " from " + std::to_string(c.offsetMs));
        m_completed.clear();
        Ref<SoundChannel> ch = counted();
        ch->play(c.sound, c.offsetMs);
        if (c.remainingMs > 0) {
            // Stopping one millisecond short pins the completion to the exact end: not early, and
            // not late.
            advance(c.remainingMs - 1);
            EXPECT_TRUE(m_completed.empty());
            EXPECT_TRUE(ch->playing());
            advance(1);
        } else {
            // Even a play with nothing left has to wait for an update, here one without any
            // passing of time.
            advance(0);
        }
        EXPECT_EQ(m_completed, std::vector<std::string>{c.sound});
        EXPECT_FALSE(ch->playing());
        // This holds for the offset of 5000 as well: the position is capped at the length.
        EXPECT_DOUBLE_EQ(ch->positionMs(), ch->lengthMs());
        advance(5000);
        EXPECT_EQ(m_completed.size(), 1u) << "a play completes once";
    }
}

TEST_F(SoundSystemTest, AStoppedPlayNeverCompletesAndKeepsItsPosition)
{
    Ref<SoundChannel> ch = counted();
    ch->play("long", 100);
    advance(250);
    // Start offset plus elapsed time: 100 + 250.
    EXPECT_DOUBLE_EQ(ch->positionMs(), 350);
    ch->stop();
    advance(2000);
    EXPECT_TRUE(m_completed.empty());
    EXPECT_FALSE(ch->playing());
    EXPECT_DOUBLE_EQ(ch->positionMs(), 350);
    auto stops = m_fake->events(Kind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].sound, "long");
    EXPECT_DOUBLE_EQ(stops[0].offsetMs, 350);

    // Stopping again, or stopping what never played, asks nothing of the device.
    ch->stop();
    // This channel never played, so the count stays at the one stop made above.
    counted()->stop();
    EXPECT_EQ(m_fake->events(Kind::Stop).size(), 1u);
}

TEST_F(SoundSystemTest, AReplacedPlayNeverCompletes)
{
    Ref<SoundChannel> ch = counted();
    ch->play("long");
    advance(900);
    ch->play("short"); // the same channel: cuts "long"
    // "short" started at 900 and ends at 1000, the very moment "long" would have ended. The single
    // entry after the next step therefore shows that the old completion was dropped.
    advance(99);
    EXPECT_TRUE(m_completed.empty());
    advance(1);
    EXPECT_EQ(m_completed, std::vector<std::string>{"short"});
    advance(2000);
    EXPECT_EQ(m_completed.size(), 1u);

    // The replaced play had already reached its end, but no update had told of it yet.
    m_completed.clear();
    ch->play("short");
    // Only the clock moves, without update(), so the end is reached but not delivered.
    m_clock.advance(100);
    // Starting at 50 of 100 ms leaves 50, which is why the step of 0 below must deliver nothing.
    ch->play("short", 50);
    advance(0);
    EXPECT_TRUE(m_completed.empty());
    advance(50);
    EXPECT_EQ(m_completed.size(), 1u);
}

TEST_F(SoundSystemTest, CompletionsArriveOnlyInUpdate)
{
    Ref<SoundChannel> a = counted();
    Ref<SoundChannel> other = m_sound->createChannel();
    a->play("short");
    other->play("long");
    m_clock.advance(200);
    // Everything the game may do between frames, with a completion due.
    m_sound->createChannel()->play("short");
    other->setVolume(0.5);
    // 200 ms have passed, but the position stops at the length of "short". Asking for it must not
    // deliver the completion that is due.
    EXPECT_DOUBLE_EQ(a->positionMs(), 100);
    other->stop();
    m_sound->play("long")->stop();
    EXPECT_TRUE(m_completed.empty());
    m_sound->update();
    EXPECT_EQ(m_completed.size(), 1u);
}

TEST_F(SoundSystemTest, AListenerThatReplaysAnotherChannelCancelsThatChannelsCompletion)
{
    Ref<SoundChannel> a = m_sound->createChannel();
    Ref<SoundChannel> b = counted();
    ASSERT_LT(a->voice(), b->voice()); // the fake reports by voice, so a is delivered first
    // Runs in the same update in which b's old play is due, so that completion has to be dropped
    // even if the device has already reported it.
    a->onComplete([&](SoundChannel&) { b->play("long"); });
    a->play("short");
    b->play("short");
    advance(100); // both reach their end before this update
    EXPECT_TRUE(m_completed.empty()) << "b's old play was replaced by a's listener";
    EXPECT_TRUE(b->playing());
    advance(1000);
    EXPECT_EQ(m_completed, std::vector<std::string>{"long"});
}

TEST_F(SoundSystemTest, AListenerMayStartTheNextPassOnItsOwnChannel)
{
    // How the game loops a sound for several passes, each from the sound's offset.
    Ref<SoundChannel> ch = m_sound->createChannel();
    int passes = 0;
    ch->onComplete([&](SoundChannel& c) {
        // Each pass lasts 100 - 40 = 60 ms, so completions fall at 60, 120 and 180. The third does
        // not replay, and the remaining steps would reveal a pass too many.
        if (++passes < 3)
            c.play("short", 40);
    });
    ch->play("short", 40);
    for (int i = 0; i < 10; ++i)
        advance(60);
    EXPECT_EQ(passes, 3);
    auto plays = m_fake->events(Kind::Play);
    ASSERT_EQ(plays.size(), 3u);
    for (const auto& p : plays) {
        EXPECT_EQ(p.voice, ch->voice());
        EXPECT_DOUBLE_EQ(p.offsetMs, 40);
    }
    // A replay from inside the listener starts at the time of that update, so the passes follow
    // each other without a gap.
    EXPECT_EQ(plays[1].atMs, 60);
    EXPECT_EQ(plays[2].atMs, 120);
}

TEST_F(SoundSystemTest, SuspensionFreezesPositionsAndCompletions)
{
    Ref<SoundChannel> ch = counted();
    ch->play("long");
    advance(300);
    m_sound->suspend();
    Ref<SoundChannel> late = counted();
    late->play("short"); // started while suspended: waits
    // Far longer than either sound, so any time counted during the suspension would complete both.
    advance(5000);
    EXPECT_TRUE(m_completed.empty());
    EXPECT_TRUE(ch->playing());
    EXPECT_DOUBLE_EQ(ch->positionMs(), 300);
    EXPECT_DOUBLE_EQ(late->positionMs(), 0);

    m_sound->resume();
    // "short" starts from 0 on resuming and needs its full 100 ms. By then "long" stands at 300 +
    // 100 = 400 and needs 600 more, hence the 599 and 1 below.
    advance(99);
    EXPECT_TRUE(m_completed.empty());
    advance(1);
    EXPECT_EQ(m_completed, std::vector<std::string>{"short"});
    advance(599);
    EXPECT_EQ(m_completed.size(), 1u);
    advance(1);
    EXPECT_EQ(m_completed, (std::vector<std::string>{"short", "long"}));

    // Suspending twice is one suspension; resuming what is not suspended does nothing.
    m_sound->suspend();
    m_sound->suspend();
    m_sound->resume();
    m_sound->resume();
    // One suspension from the first half and one from the doubled calls just above.
    EXPECT_EQ(m_fake->events(Kind::Suspend).size(), 2u);
    EXPECT_EQ(m_fake->events(Kind::Resume).size(), 2u);
}

TEST_F(SoundSystemTest, VolumeIsClampedAndChangesLive)
{
    struct Case {
        double asked, played;
    };
    // The range is 0 to 2.5, and values above 1 pass unchanged. NaN compares false with
    // everything, so a clamp built on comparisons needs care to turn it into 0.
    const Case cases[] = {{0.3, 0.3}, {1.5, 1.5}, {2.5, 2.5}, {3.0, 2.5}, {-1, 0}, {std::nan(""), 0}};
    for (const Case& c : cases) {
        Ref<SoundChannel> ch = m_sound->createChannel();
        ch->play("long", 0, c.asked);
        EXPECT_DOUBLE_EQ(ch->volume(), c.played) << c.asked;
        // The device is checked as well as the channel, since a clamp in the getter alone would
        // still send the raw value out.
        EXPECT_DOUBLE_EQ(m_fake->gain(ch->voice()), c.played) << c.asked;
        ch->setVolume(c.asked);
        EXPECT_DOUBLE_EQ(m_fake->gain(ch->voice()), c.played) << c.asked;
    }
    Ref<SoundChannel> ch = m_sound->createChannel();
    ch->play("long", 0, 0); // muted: still plays, and keeps its timing
    ch->setVolume(1.3);
    auto vols = m_fake->events(Kind::Volume);
    EXPECT_DOUBLE_EQ(vols.back().volume, 1.3);
    EXPECT_EQ(vols.back().voice, ch->voice());
    EXPECT_EQ(vols.back().sound, "long");
}

struct Owner : RefCounted {
    int calls = 0;
    void done(SoundChannel&) { ++calls; }
};

TEST_F(SoundSystemTest, ListenersOfDeadOwnersAreSkippedAndRemovedListenersAreNotCalled)
{
    Ref<Owner> alive = makeRef<Owner>();
    Ref<Owner> doomed = makeRef<Owner>();
    // The weak references do not keep their owners alive, so clearing doomed below destroys its
    // owner while the listener is still registered.
    WeakRef<Owner> weakDoomed(doomed), weakAlive(alive);
    Ref<SoundChannel> ch = m_sound->createChannel();
    ch->onComplete(weakDoomed, &Owner::done);
    ch->onComplete(weakAlive, &Owner::done);
    int removedCalls = 0;
    int id = ch->onComplete([&](SoundChannel&) { ++removedCalls; });
    ch->removeListener(id);
    doomed = nullptr;
    ch->play("short");
    advance(100);
    EXPECT_EQ(alive->calls, 1);
    EXPECT_EQ(removedCalls, 0);
}

TEST_F(SoundSystemTest, AFireAndForgetPlayLivesUntilItEnds)
{
    WeakRef<SoundChannel> weak;
    int voice;
    {
        // The inner scope drops the only reference the test holds while the sound is still
        // playing; the voice number is copied out first for the reuse check.
        Ref<SoundChannel> ch = m_sound->play("short");
        ch->onComplete([this](SoundChannel& c) { m_completed.push_back(c.sound()); });
        weak = WeakRef<SoundChannel>(ch);
        voice = ch->voice();
    }
    EXPECT_TRUE(weak.alive()) << "a playing channel is kept by the system";
    advance(100);
    EXPECT_EQ(m_completed.size(), 1u);
    EXPECT_FALSE(weak.alive()) << "and let go once it has completed";
    EXPECT_EQ(m_sound->createChannel()->voice(), voice) << "its voice is reused";

    // A listener may drop the game's last reference to its own channel.
    Ref<SoundChannel> held = m_sound->createChannel();
    // The reference is cleared while the channel is still calling this listener, so something else
    // has to keep the channel alive until the call returns.
    held->onComplete([&](SoundChannel&) { held = nullptr; });
    held->play("short");
    advance(100);
    EXPECT_FALSE(held);
}

TEST_F(SoundSystemTest, StopAllStopsEveryPlayWithoutCompletions)
{
    Ref<SoundChannel> a = counted(), b = counted();
    a->play("short");
    b->play("long");
    // No reference is kept to this play, yet stopAll must reach it too, which makes three stops.
    m_sound->play("long");
    m_sound->stopAll();
    advance(2000);
    EXPECT_TRUE(m_completed.empty());
    EXPECT_EQ(m_fake->events(Kind::Stop).size(), 3u);
}

TEST_F(SoundSystemTest, UnknownNamesAreDeveloperErrorsAndPreloadPreparesOnce)
{
    Ref<SoundChannel> ch = m_sound->createChannel();
    try {
        ch->play("nosuch");
        FAIL() << "no error";
    } catch (const DeveloperError& e) {
        // The message has to contain the name in quotes, so that the developer can see which sound
        // was asked for.
        EXPECT_NE(std::string(e.what()).find("\"nosuch\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(m_sound->play("nosuch"), DeveloperError);
    EXPECT_THROW(m_sound->preload("nosuch"), DeveloperError);
    // The failed play leaves the channel idle.
    EXPECT_FALSE(ch->playing());
    EXPECT_TRUE(m_sound->has("short"));
    EXPECT_DOUBLE_EQ(m_sound->lengthMs("long"), 1000);

    m_sound->preload("short");
    ch->play("short");
    ch->play("long");
    ch->play("long");
    // The preload covers the first play of "short", and the second play of "long" reuses what the
    // first prepared, so each name appears once.
    EXPECT_EQ(m_fake->prepared(), (std::vector<std::string>{"short", "long"}));
}

TEST_F(SoundSystemTest, ChannelsOutlivingTheSystemAreInert)
{
    Ref<SoundChannel> ch = counted();
    ch->play("long");
    // Destroyed in the middle of a play. m_fake dangles from here on, so the checks may look only
    // at the channel and at m_completed.
    m_sound.reset();
    ch->play("short");
    ch->setVolume(2);
    ch->stop();
    EXPECT_FALSE(ch->playing());
    EXPECT_EQ(ch->sound(), "");
    EXPECT_TRUE(m_completed.empty());
}

} // namespace
