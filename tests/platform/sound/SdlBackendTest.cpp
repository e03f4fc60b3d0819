// Smoke test of the SDL_mixer path on SDL's dummy audio driver, which plays in
// real time: completions come from SDL_mixer's audio thread, yet reach the
// listeners only inside update() on this thread, and never for a replaced or
// stopped play. Skipped where no audio can be opened.
#include "platform/sound/SdlAudioBackend.h"
#include "platform/sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <thread>

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {

PcmData tone(int ms, int channels = 1)
{
    PcmData p;
    p.channels = channels;
    size_t frames = size_t(44100) * size_t(ms) / 1000;
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            p.samples.push_back(int16_t(12000 * std::sin(i * 0.06)));
    return p;
}

TEST(SdlAudioBackend, PlaysCompletesAndDropsReplacedAndStoppedPlays)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::open();
    if (!backend)
        GTEST_SKIP() << "no audio device";
    SoundBank bank;
    bank.addPcm("beep", tone(80));
    bank.addPcm("long", tone(160, 2));
    SoundSystem sound(std::move(backend), std::move(bank));

    const auto mainThread = std::this_thread::get_id();
    bool inUpdate = false;
    int outsideUpdate = 0;
    std::vector<std::string> completed;
    std::map<std::string, Clock::time_point> completedAt;
    auto listen = [&](Ref<SoundChannel> ch, const char* tag) {
        ch->onComplete([&, tag](SoundChannel& c) {
            if (!inUpdate || std::this_thread::get_id() != mainThread)
                ++outsideUpdate;
            completed.push_back(std::string(tag) + ":" + c.sound());
            completedAt[tag] = Clock::now();
        });
        return ch;
    };
    auto update = [&] {
        inUpdate = true;
        sound.update();
        inUpdate = false;
    };
    auto runFor = [&](int ms) {
        for (auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end;) {
            update();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    };

    Ref<SoundChannel> a = listen(sound.createChannel(), "a");
    Ref<SoundChannel> b = listen(sound.createChannel(), "b");
    Ref<SoundChannel> c = listen(sound.createChannel(), "c");
    Ref<SoundChannel> d = listen(sound.createChannel(), "d");
    a->play("beep", 0, 2.5); // above 1: saturates, never wraps
    b->play("long");
    c->play("long", 30, 0.5);
    d->play("beep", 10000); // past the end: completes at the next update
    runFor(40);
    const double bAt = b->positionMs();
    EXPECT_GT(bAt, 0);
    b->play("beep"); // replaces "long": its finished callback must be dropped
    const auto replacedAt = Clock::now();
    c->setVolume(1.5);
    c->stop();
    const double cAt = c->positionMs();
    EXPECT_GE(cAt, 30);

    for (auto end = Clock::now() + std::chrono::milliseconds(800); Clock::now() < end && completed.size() < 3;) {
        update();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    runFor(60); // anything stray would show up now
    std::sort(completed.begin(), completed.end());
    EXPECT_EQ(completed, (std::vector<std::string>{"a:beep", "b:beep", "d:beep"}));
    EXPECT_EQ(outsideUpdate, 0);
    EXPECT_GE(completedAt["b"] - replacedAt, std::chrono::milliseconds(60)) << "b completed before its new play could have";
    EXPECT_DOUBLE_EQ(c->positionMs(), cAt) << "a stopped play keeps its position";
    EXPECT_NEAR(a->positionMs(), 80, 1);

    // Suspension freezes a play where it is; resuming lets it finish.
    completed.clear();
    Ref<SoundChannel> e = listen(sound.createChannel(), "e");
    e->play("long");
    runFor(40);
    sound.suspend();
    const double frozen = e->positionMs();
    runFor(60);
    EXPECT_DOUBLE_EQ(e->positionMs(), frozen);
    EXPECT_TRUE(completed.empty());
    sound.resume();
    for (auto end = Clock::now() + std::chrono::milliseconds(800); Clock::now() < end && completed.empty();) {
        update();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    EXPECT_EQ(completed, std::vector<std::string>{"e:long"});
}

} // namespace
