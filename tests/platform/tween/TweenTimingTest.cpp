// Easing values, lengths in frames, per-frame values, call steps, seek.
#include "platform/core/Error.h"
#include "platform/display/Container.h"
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace plat;

// Checks the numbers behind tweens: easing curves, lengths in whole frames, the value shown on
// each frame, and the tick on which calls and completion happen. A test describes steps with the
// Tween functions, hands them to a manager as one tween, then ticks by hand and reads the sprites
// and the handle. Seconds become frames at 24 a second, so 0.5 s is 12 frames. Seeking moves the
// position directly and shows the values there without running the calls it passes. Malformed
// descriptions fail while being built, before a manager is involved.
TEST(Ease, TableOfValues)
{
    struct Case { Ease ease; double t, expected; };
    // Inputs outside 0..1 give the end values. At t = 0.5 the bounce is on its second arc: 7.5625
    // * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0, 0}, {Ease::Linear, 0.25, 0.25}, {Ease::Linear, 1, 1},
        {Ease::Linear, -0.5, 0}, {Ease::Linear, 1.5, 1},
        // Penner bounce-out: four parabolic arcs meeting at 1/2.75, 2/2.75, 2.5/2.75.
        {Ease::BounceOut, 0, 0},
        {Ease::BounceOut, 0.2, 7.5625 * 0.04},
        {Ease::BounceOut, 1 / 2.75, 1},
        {Ease::BounceOut, 0.5, 0.765625},
        {Ease::BounceOut, 2 / 2.75, 1},
        {Ease::BounceOut, 0.8, 7.5625 * (0.8 - 2.25 / 2.75) * (0.8 - 2.25 / 2.75) + 0.9375},
        {Ease::BounceOut, 0.95, 7.5625 * (0.95 - 2.625 / 2.75) * (0.95 - 2.625 / 2.75) + 0.984375},
        {Ease::BounceOut, 1, 1},
        {Ease::BounceOut, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(easeValue(c.ease, c.t), c.expected, 1e-12) << "t=" << c.t;
}

// The members are public because the case lambdas reach them through a TweenTiming reference,
// which protected access would refuse in a derived test class. The manager is declared last and so
// is destroyed before the sprites.
class TweenTiming : public ::testing::Test {
public:
    Ref<Sprite> a = Sprite::create();
    Ref<Sprite> b = Sprite::create();
    TweenManager tweens;

    /** Ticks until the completion runs; -1 when it has not after limit ticks. */
    int ticksToComplete(TweenHandle h, int limit = 1000)
    {
        bool done = false;
        // Attached before play, so a tween that finishes on its first tick is still seen.
        h.onComplete([&] { done = true; });
        h.play();
        for (int i = 1; i <= limit; ++i) {
            tweens.tick();
            if (done)
                return i;
        }
        return -1;
    }
};

TEST_F(TweenTiming, LengthsInFramesAndCompletionTick)
{
    struct Case {
        const char* name;
        // A factory and not a ready step, so each description is built only when its case runs,
        // against the fixture's own sprites.
        std::function<TweenStep(TweenTiming&)> make;
        int frames;
    };
    // Lengths round to the nearest frame: 0.3 * 24 = 7.2 gives 7. A positive length never rounds
    // down to nothing: 0.001 * 24 = 0.024 still gives 1.
    const Case cases[] = {
        {"to 0.5 s", [](TweenTiming& f) { return Tween::to(f.a, {.x = 1}, 0.5); }, 12},
        {"0.3 s rounds to 7", [](TweenTiming& f) { return Tween::to(f.a, {.x = 1}, 0.3); }, 7},
        {"tiny but positive lasts a frame", [](TweenTiming&) { return Tween::delay(0.001); }, 1},
        {"delay 1 s", [](TweenTiming&) { return Tween::delay(1); }, 24},
        {"sequence adds", [](TweenTiming& f) { return Tween::sequence({Tween::to(f.a, {.x = 1}, 0.5), Tween::delay(0.25)}); }, 18},
        {"parallel takes the longest", [](TweenTiming& f) {
             return Tween::parallel({Tween::to(f.a, {.x = 1}, 0.25), Tween::to(f.b, {.y = 1}, 0.5)}); }, 12},
        {"repeat multiplies", [](TweenTiming& f) { return Tween::repeat(Tween::to(f.a, {.x = 1}, 0.5), 3); }, 36},
        {"nested repeat of a sequence", [](TweenTiming& f) {
             // One pass is 6 + 2 * 3 = 12 frames, and two passes make 24.
             return Tween::repeat(Tween::sequence({Tween::delay(0.25), Tween::repeat(Tween::delay(0.125), 2)}), 2); }, 24},
        {"calls only: done on the first tick", [](TweenTiming&) { return Tween::sequence({Tween::call([] {})}); }, 0},
        {"long run does not drift: 100 x 1/24 s", [](TweenTiming&) {
             return Tween::repeat(Tween::delay(1.0 / 24), 100); }, 100},
    };
    for (const Case& c : cases) {
        TweenHandle h = tweens.create(c.make(*this));
        EXPECT_EQ(h.durationFrames(), c.frames) << c.name;
        // A tween of 0 frames still needs one tick to run its calls and complete, hence the
        // minimum of 1.
        EXPECT_EQ(ticksToComplete(h), std::max(c.frames, 1)) << c.name;
        EXPECT_FALSE(h.valid()) << c.name;
    }
}

TEST_F(TweenTiming, ValuesFrameByFrame)
{
    a->setPosition(0, 100);
    b->setAlpha(1);
    TweenHandle h = tweens.play(Tween::sequence({
        Tween::to(a, {.x = 240}, 0.5),                   // frames 1..12
        Tween::parallel({Tween::to(a, {.x = 0}, 0.25),   // frames 13..18, from 240
                         Tween::to(b, {.alpha = 0}, 0.5, Ease::BounceOut)}),
    }));
    std::vector<double> xs, alphas;
    for (int i = 0; i < 24; ++i) {
        tweens.tick();
        // Index i holds the value after tick i + 1, so xs[11] is frame 12, the end of the first
        // step.
        xs.push_back(a->x());
        alphas.push_back(b->alpha());
    }
    EXPECT_DOUBLE_EQ(xs[0], 20);
    EXPECT_DOUBLE_EQ(xs[5], 120);
    EXPECT_DOUBLE_EQ(xs[11], 240);
    // Frame 15: 240 * (1 - 3 / 6) = 120. The second move starts from where the first one ended,
    // not from the x at play time.
    EXPECT_DOUBLE_EQ(xs[14], 120);  // 3 of 6 frames back
    EXPECT_DOUBLE_EQ(xs[17], 0);
    EXPECT_DOUBLE_EQ(xs[23], 0);
    EXPECT_DOUBLE_EQ(a->y(), 100);  // untouched property stays
    EXPECT_DOUBLE_EQ(alphas[11], 1); // alpha has not started
    // Frame 18 is 6 of 12 frames into the fade, so alpha is 1 - 0.765625 = 0.234375.
    EXPECT_DOUBLE_EQ(alphas[17], 1 - easeValue(Ease::BounceOut, 0.5));
    EXPECT_DOUBLE_EQ(alphas[23], 0);
    EXPECT_FALSE(h.valid());
}

TEST_F(TweenTiming, RotationScaleBezierFromToAndSetter)
{
    a->setPosition(0, 0);
    // Outside the setter's range of 10 to 20, so it cannot pass for a value the tween wrote.
    double seen = -1;
    TweenHandle h = tweens.play(Tween::parallel({
        Tween::bezier(a, {100, 200}, {200, 0}, 0.5),
        Tween::to(a, TweenProps::scale(0.4), 0.5),
        Tween::fromTo(b, {.rotation = 90}, {.rotation = 0}, 0.5),
        Tween::setter([&](double v) { seen = v; }, 10, 20, 0.5),
    }));
    // fromTo shows its start values as soon as it plays, before any tick.
    EXPECT_DOUBLE_EQ(b->rotation(), 90);
    for (int i = 0; i < 6; ++i) tweens.tick();
    // Quadratic Bezier at t = 1/2: P0/4 + C/2 + P1/4.
    EXPECT_DOUBLE_EQ(a->x(), 100);
    // 0 / 4 + 200 / 2 + 0 / 4 = 100. Both ends have y = 0, so only the control point can lift the
    // path.
    EXPECT_DOUBLE_EQ(a->y(), 100);
    // Half way from the default scale of 1 to 0.4.
    EXPECT_DOUBLE_EQ(a->scaleX(), 0.7);
    EXPECT_DOUBLE_EQ(a->scaleY(), 0.7);
    EXPECT_DOUBLE_EQ(b->rotation(), 45);
    EXPECT_DOUBLE_EQ(seen, 15);
    for (int i = 0; i < 6; ++i) tweens.tick();
    EXPECT_DOUBLE_EQ(a->x(), 200);
    EXPECT_DOUBLE_EQ(a->y(), 0);
    EXPECT_DOUBLE_EQ(seen, 20);
    EXPECT_FALSE(h.valid());
}

TEST_F(TweenTiming, CallStepsRunOnTheFrameTheyAreReached)
{
    std::vector<std::string> log;
    // The label is captured by value because the parameter is gone once mark returns, long before
    // the call runs.
    auto mark = [&](std::string what) { return Tween::call([&log, what, this] { log.push_back(what + "@" + std::to_string(tweens.ticks())); }); };
    TweenHandle h = tweens.create(Tween::sequence({
        mark("start"),
        Tween::repeat(Tween::sequence({mark("pass"), Tween::delay(0.25)}), 3), // passes at frames 0, 6, 12
        mark("end"),                                                            // frame 18
    }));
    h.onComplete([&] { log.push_back("complete@" + std::to_string(tweens.ticks())); });
    h.play();
    for (int i = 0; i < 30; ++i) tweens.tick();
    // Calls at position 0 run on tick 1, since nothing runs before a tick. A call that falls on a
    // boundary runs on the tick that reaches it, so the second pass logs 6 and not 7. On tick 18
    // the last call comes before the completion.
    const std::vector<std::string> expected = {"start@1", "pass@1", "pass@6", "pass@12", "end@18", "complete@18"};
    EXPECT_EQ(log, expected);
}

TEST_F(TweenTiming, SeekShowsValuesWithoutCallsAndKeepsCapturedStarts)
{
    a->setX(0);
    int calls = 0;
    TweenHandle h = tweens.create(Tween::sequence({
        Tween::to(a, {.x = 240}, 0.5),
        Tween::call([&] { ++calls; }),
        Tween::to(a, {.x = 0}, 0.5),
    }));
    // Frame 6 of 24: 240 * 6 / 12 = 120, shown at once without a tick.
    h.seek(0.25);
    EXPECT_EQ(h.positionFrames(), 6);
    EXPECT_DOUBLE_EQ(h.position(), 0.25);
    EXPECT_DOUBLE_EQ(a->x(), 120);
    h.seek(0.75); // into the second step: it starts from the first one's end
    EXPECT_DOUBLE_EQ(a->x(), 120);
    h.seek(0.125);                 // back: the first step's captured start (0) is used
    EXPECT_DOUBLE_EQ(a->x(), 60);
    // A value written from outside does not become a new start: seeking to frame 3 again still
    // gives 240 * 3 / 12 = 60.
    a->setX(999);
    h.seek(0.125);
    EXPECT_DOUBLE_EQ(a->x(), 60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(h.isPlaying()); // seek does not start a stopped tween
    tweens.tick();
    EXPECT_EQ(h.positionFrames(), 3);

    // Playing carries on from the sought position: frame 4 gives 240 * 4 / 12 = 80.
    h.play();
    tweens.tick();
    EXPECT_EQ(h.positionFrames(), 4);
    EXPECT_DOUBLE_EQ(a->x(), 80);

    // Clamped to the end; a playing tween sought there completes on the next tick without the skipped call.
    bool done = false;
    h.onComplete([&] { done = true; });
    h.seek(100);
    EXPECT_EQ(h.positionFrames(), 24);
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_FALSE(done);
    tweens.tick();
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTiming, SeekIntoARepeat)
{
    a->setX(0);
    TweenHandle h = tweens.create(Tween::repeat(Tween::to(a, {.x = 120}, 0.5), 2));
    // Frame 18 is frame 6 of the second pass. The pass starts again from the captured 0; starting
    // from 120 would leave x at 120.
    h.seek(0.75); // second pass, half way
    EXPECT_DOUBLE_EQ(a->x(), 60);
    h.seek(1.0);  // the very end shows the last pass's end
    EXPECT_DOUBLE_EQ(a->x(), 120);
    h.seek(-3);   // clamped to 0: fresh again
    EXPECT_EQ(h.positionFrames(), 0);
    EXPECT_DOUBLE_EQ(a->x(), 0);
}

TEST_F(TweenTiming, ForeverRepeatsUntilKilled)
{
    a->setX(0);
    // A count of 0 repeats without end, which the handle reports as -1 frames and an infinite
    // duration.
    TweenHandle h = tweens.play(Tween::repeat(Tween::to(a, {.x = 60}, 0.25), 0));
    EXPECT_EQ(h.durationFrames(), -1);
    EXPECT_EQ(h.duration(), std::numeric_limits<double>::infinity());
    // 1000 whole passes of 6 frames plus 3 more end half way through a pass, at x = 30, so any
    // drift over the passes would show.
    for (int i = 0; i < 6 * 1000 + 3; ++i) tweens.tick();
    EXPECT_DOUBLE_EQ(a->x(), 30);
    EXPECT_TRUE(h.isPlaying());
    h.kill();
    EXPECT_FALSE(h.valid());
    EXPECT_EQ(tweens.size(), 0u);
}

TEST(TweenSteps, BadDescriptionsAreRefused)
{
    Ref<Sprite> s = Sprite::create();
    // The building is wrapped in a function so that the error is thrown inside EXPECT_THROW and
    // not while the table is set up.
    struct Case { const char* name; std::function<void()> make; };
    // A repeated step must have a length, whether the count is finite or 0 for endless: a call, an
    // empty sequence and a parallel of zero-length moves are all refused.
    const Case cases[] = {
        {"repeat of a call", [] { Tween::repeat(Tween::call([] {}), 2); }},
        {"repeat forever of a zero delay", [] { Tween::repeat(Tween::delay(0), 0); }},
        {"repeat of an empty sequence", [] { Tween::repeat(Tween::sequence({}), 3); }},
        {"repeat of a zero-length parallel", [&] { Tween::repeat(Tween::parallel({Tween::to(s, {.x = 1}, 0)}), 0); }},
        {"negative count", [] { Tween::repeat(Tween::delay(1), -1); }},
        {"negative duration", [&] { Tween::to(s, {.x = 1}, -0.5); }},
        {"NaN duration", [] { Tween::delay(std::nan("")); }},
        {"null target", [] { Tween::to(static_cast<DisplayObject*>(nullptr), {.x = 1}, 1); }},
        {"empty call", [] { Tween::call(nullptr); }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.make(), DeveloperError) << c.name;
}
