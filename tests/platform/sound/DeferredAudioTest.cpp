// The audio device that opens on a thread: plays made before it is open go on
// silently by the clock and move over to it at their position; a device that
// never opens leaves the stand-in playing, as without audio.
#include "platform/core/Clock.h"
#include "platform/sound/DeferredAudioBackend.h"
#include "platform/sound/FakeAudioBackend.h"
#include "platform/sound/SoundBank.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace plat;

namespace {

// Drives a deferred audio backend with a hand-moved clock and an opening function that blocks on a
// promise, so each test decides when, and whether, the device arrives. A test makes the backend,
// starts voices, advances the clock, then fulfils the promise and calls waitForDevice() before it
// looks at the device. The fake device records its events, which show what was handed over and at
// which position. The opening function runs with a pointer to the fixture and writes its device
// field, so the backend must be gone before the fixture is.
struct Deferred : testing::Test {
    ManualClock clock;
    std::promise<void> opened;
    FakeAudioBackend* device = nullptr; // the "device", once the open has made it
    SoundEntry longSound, shortSound;

    void SetUp() override
    {
        setClock(&clock);
        longSound.index = 0;
        longSound.name = "drone";
        longSound.lengthMs = 5000;
        shortSound.index = 1;
        shortSound.name = "knock";
        shortSound.lengthMs = 100;
    }
    // The clock is a member of the fixture, so the global pointer to it has to be cleared before
    // the fixture dies.
    void TearDown() override { setClock(nullptr); }

    std::unique_ptr<DeferredAudioBackend> make(bool deviceOpens)
    {
        // A promise gives out its future once, so make() can be called once per test. The future
        // is shared because std::function needs a callable that can be copied.
        auto wait = opened.get_future().share();
        return std::make_unique<DeferredAudioBackend>([this, wait, deviceOpens]() -> std::unique_ptr<AudioBackend> {
            wait.wait();
            if (!deviceOpens)
                return nullptr;
            auto d = std::make_unique<FakeAudioBackend>();
            // Keeps a plain pointer while ownership goes to the backend; it is valid only as long
            // as the backend holds the device.
            device = d.get();
            return d;
        });
    }
};

TEST_F(Deferred, PlaysBeforeTheDeviceMoveOverAtTheirPosition)
{
    auto audio = make(true);
    audio->prepare(longSound);
    audio->prepare(shortSound);
    int drone = audio->acquireVoice(), knock = audio->acquireVoice(), idle = audio->acquireVoice();
    audio->start(drone, longSound, 0, 0.8);
    audio->start(knock, shortSound, 0, 1);
    // 300 ms is past the end of the 100 ms knock but well inside the 5000 ms drone, so one voice
    // has ended and one must move over.
    clock.advance(300);
    EXPECT_FALSE(audio->onDevice());
    EXPECT_DOUBLE_EQ(audio->positionMs(drone), 300);

    opened.set_value();
    audio->waitForDevice();
    ASSERT_TRUE(audio->onDevice());
    ASSERT_TRUE(device);
    auto plays = device->events(FakeAudioBackend::Event::Kind::Play);
    ASSERT_EQ(plays.size(), 1u) << "the knock had ended before the device came";
    EXPECT_EQ(plays[0].sound, "drone");
    EXPECT_DOUBLE_EQ(plays[0].offsetMs, 300);
    EXPECT_DOUBLE_EQ(plays[0].volume, 0.8);

    std::vector<int> done;
    audio->takeFinished(done);
    EXPECT_EQ(done, std::vector<int>{knock}) << "an end on the stand-in is still told, once";

    // From now on the device plays, under the same voice numbers.
    audio->start(idle, shortSound, 0, 1);
    audio->setGain(drone, 0.5);
    // Brings the drone to 5100 ms, past its end, and idle past its 100 ms. The drone is expected
    // first although idle ended earlier.
    clock.advance(4800);
    done.clear();
    audio->takeFinished(done);
    EXPECT_EQ(done, (std::vector<int>{drone, idle}));
    audio->releaseVoice(knock);
    EXPECT_GE(audio->acquireVoice(), 0);
}

TEST_F(Deferred, WithoutADeviceTheStandInGoesOn)
{
    auto audio = make(false);
    int v = audio->acquireVoice();
    audio->start(v, shortSound, 0, 1);
    audio->suspend();
    opened.set_value();
    audio->waitForDevice();
    EXPECT_FALSE(audio->onDevice());
    // Ten times the sound's length, but none of it counts while suspended: after resume() the full
    // 100 ms are still to play.
    clock.advance(1000);
    std::vector<int> done;
    audio->takeFinished(done);
    EXPECT_TRUE(done.empty()) << "suspended";
    audio->resume();
    clock.advance(100);
    audio->takeFinished(done);
    EXPECT_EQ(done, std::vector<int>{v});
}

TEST_F(Deferred, ASuspensionBeforeTheDeviceHoldsOnIt)
{
    auto audio = make(true);
    int v = audio->acquireVoice();
    audio->start(v, longSound, 0, 1);
    clock.advance(200);
    audio->suspend();
    // These 700 ms fall in the suspension, so the play reaches the device at 200 ms, not 900.
    clock.advance(700);
    opened.set_value();
    audio->waitForDevice();
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->events(FakeAudioBackend::Event::Kind::Suspend).empty());
    EXPECT_DOUBLE_EQ(device->events(FakeAudioBackend::Event::Kind::Play).at(0).offsetMs, 200);
    EXPECT_DOUBLE_EQ(audio->positionMs(v), 200);
}

TEST_F(Deferred, DroppedWhileOpeningWaitsForTheOpen)
{
    auto audio = make(true);
    // The delay makes it likely that reset() begins while the open is still blocked; the backend
    // can then finish only after this thread fulfils the promise.
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        opened.set_value();
    });
    audio.reset(); // must not leave the opening thread behind (the sanitizer build watches)
    later.join();
}

} // namespace
