// The per-frame order, pinned through the headless host's real wiring.
#include "HostTestApp.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/sound/SoundChannel.h"
#include "platform/timer/Timer.h"
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

PcmData shortBlip()
{
    PcmData p;
    p.sampleRate = 1000;
    p.samples.assign(5, 0); // 5 ms: done well before the first frame
    return p;
}

/** Every kind of per-frame work, each writing to the log when it runs. */
class FrameOrder : public ::testing::Test {
protected:
    std::vector<std::string> log;
    std::unique_ptr<HeadlessHost> host;
    Ref<Timer> timer;
    Ref<SoundChannel> channel;

    // The listeners are only registered here: apart from launch work, nothing reaches the log
    // until a test calls runFrames. Sound, timer, tween and frame script each fire once, so they
    // show up in the first frame's log and not again later.
    void SetUp() override
    {
        HeadlessOptions o;
        o.assets.sounds.addPcm("blip", shortBlip());
        host = std::make_unique<HeadlessHost>(std::move(o));
        host->start(HostTestApp::factory([this](HostTestApp& app, HostContext& h) {
            auto box = addBox(app, "box", 0, 0, 100, 100);
            box->addEventListener(EventType::MOUSE_DOWN, [this](Event&) { log.push_back("input"); });
            Ref<MovieClip> clip = MovieClip::create();
            clip->addFrameScript(1, [this] { log.push_back("frame script"); });
            app.addChild(clip);
            app.addEventListener(EventType::ENTER_FRAME, [this](Event&) { log.push_back("enterFrame"); });
            h.tweens.play(Tween::call([this] { log.push_back("tween"); }));
            app.addChild(PaintProbe::create(&log));
            channel = h.sound.play("blip");
            channel->onComplete([this](SoundChannel&) { log.push_back("sound"); });
            // Due after 1 ms, before the 5 ms blip ends. Both are ready by the first frame at 41
            // ms, so "sound" ahead of "timer" in the expected list shows the order of the
            // services, not of the due times.
            timer = Timer::after(1, [this] { log.push_back("timer"); });
        }));
        // Step names go into the same log in brackets, so each entry between two brackets is work
        // done in the step named before it.
        host->core().loop().setStepObserver([this](FrameStep s) { log.push_back(std::string("[") + frameStepName(s) + "]"); });
    }
};

} // namespace

TEST_F(FrameOrder, ServicesInputScriptsEnterFrameTweensRender)
{
    // The press waits for the next frame's input step. (50, 50) lies in the 100 x 100 box and
    // clear of the paint probe's 10 x 10 corner.
    host->press(50, 50);
    host->runFrames(1);
    const std::vector<std::string> expected = {
        "[services]", "sound", "timer",
        "[input]", "input",
        "[timelines]", "frame script",
        "[enterFrame]", "enterFrame",
        "[tweens]", "tween",
        "[render]", "render",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(FrameOrder, FrameRateZeroHaltsFrameEventsOnly)
{
    // Uses up the one-shot work, so the lists below hold only what this test sets going.
    host->runFrames(1);
    log.clear();
    host->stage().setFrameRate(0);
    // The host's clock keeps moving at frame rate 0, so this 1 ms timer fires in the first of the
    // two halted frames.
    Ref<Timer> late = Timer::after(1, [this] { log.push_back("timer"); });
    host->press(50, 50);
    host->runFrames(2);
    // Timers and input are not frame events; nothing changed, so nothing is painted.
    const std::vector<std::string> halted = {
        "[services]", "timer", "[input]", "input", "[render]",
        "[services]", "[input]", "[render]",
    };
    EXPECT_EQ(log, halted);
    EXPECT_EQ(host->core().loop().frames(), 3);
    // Of the three frames run so far, only the one before the halt sent frame events.
    EXPECT_EQ(host->core().loop().frameEventFrames(), 1);

    log.clear();
    host->stage().setFrameRate(24);
    host->runFrames(1);
    // All steps are back, but the frame script and the tween have already run, and nothing on the
    // stage changed, so the render step paints nothing.
    const std::vector<std::string> resumed = {"[services]", "[input]", "[timelines]", "[enterFrame]", "enterFrame", "[tweens]", "[render]"};
    EXPECT_EQ(log, resumed);
}
