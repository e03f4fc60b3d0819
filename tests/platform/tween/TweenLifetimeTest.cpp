// Stop, dead targets, owners, stale handles, and callbacks that change the manager.
#include "platform/display/Container.h"
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat;

// Runs tweens on a hand-ticked manager, one frame a tick at 24 frames a second, and checks how
// each one ends: completed, stopped, killed, or dropped with a sprite it depends on. Handles are
// the probe: one turns invalid once its tween is gone, but stays valid while the tween is merely
// stopped. Completion counters show whether an ending counted as a finish. Several tests act from
// inside a callback, so the manager is changed in the middle of its own tick.
class TweenLifetime : public ::testing::Test {
protected:
    TweenManager tweens;
    Ref<Sprite> target = Sprite::create();
    int completions = 0;

    TweenHandle playMove(double seconds = 0.5)
    {
        TweenHandle h = tweens.play(Tween::to(target, {.x = 120}, seconds));
        h.onComplete([this] { ++completions; });
        return h;
    }
    void run(int frames) { for (int i = 0; i < frames; ++i) tweens.tick(); }
};

// Half of the 12 frames gives x = 60, and 50 ticks while stopped must not change it. Playing on
// needs exactly the 6 frames left, so the fifth tick must not complete and the sixth must.
TEST_F(TweenLifetime, StopIsNotCompletingAndPlayGoesOn)
{
    TweenHandle h = playMove();
    run(6);
    h.stop();
    EXPECT_FALSE(h.isPlaying());
    EXPECT_TRUE(h.valid());
    run(50);
    EXPECT_DOUBLE_EQ(target->x(), 60);
    EXPECT_EQ(completions, 0);
    h.play();
    run(5);
    EXPECT_EQ(completions, 0);
    run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(target->x(), 120);
}

TEST_F(TweenLifetime, DeadTargetEndsWithoutCompletion)
{
    struct Case { const char* name; bool stoppedFirst; };
    for (Case c : {Case{"playing", false}, Case{"stopped", true}}) {
        // The previous pass left target null, so each case needs a new sprite.
        target = Sprite::create();
        completions = 0;
        TweenHandle h = playMove();
        run(3);
        if (c.stoppedFirst)
            h.stop();
        target = nullptr; // the last reference: the sprite dies
        // One tick is enough to drop the tween, even a stopped one that would not have moved.
        run(1);
        EXPECT_FALSE(h.valid()) << c.name;
        run(20);
        EXPECT_EQ(completions, 0) << c.name;
        EXPECT_EQ(tweens.size(), 0u) << c.name;
    }
}

// Both branches last 6 frames, and the call drops the sprite on the very frame that would complete
// the tween. The target has to be checked again after the calls, before completion is reported.
TEST_F(TweenLifetime, TargetDroppedByACallInTheLastFrameGetsNoCompletion)
{
    Ref<Sprite> other = Sprite::create();
    TweenHandle h = tweens.play(Tween::parallel({
        Tween::to(other, {.y = 5}, 0.25),
        Tween::sequence({Tween::delay(0.25), Tween::call([&] { other = nullptr; })}),
    }));
    h.onComplete([&] { ++completions; });
    run(6);
    EXPECT_FALSE(h.valid());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenLifetime, OwnerAndReceiverBindTheTween)
{
    Ref<Sprite> scene = Sprite::create();
    Ref<Sprite> receiver = Sprite::create();
    int calls = 0;
    TweenHandle owned = tweens.play(Tween::to(target, {.x = 1}, 1), scene.get());
    TweenHandle bound = tweens.play(Tween::sequence({Tween::delay(0.5), Tween::call([&] { ++calls; }, receiver.get())}));
    run(2);
    scene = nullptr;
    receiver = nullptr;
    // Runs past both lengths, 24 and 12 frames, so a count of 0 means the call was dropped and not
    // just late.
    run(30);
    EXPECT_FALSE(owned.valid());
    EXPECT_FALSE(bound.valid());
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenLifetime, CompletionRunsAfterFinishAndMayStartOrKillTweens)
{
    Ref<Sprite> other = Sprite::create();
    TweenHandle victim = tweens.play(Tween::to(other, {.y = 100}, 1));
    // Created without playing, so the completion callback is in place before the first frame.
    TweenHandle first = tweens.create(Tween::to(target, {.x = 120}, 0.25));
    TweenHandle next;
    bool sawFinished = false;
    first.onComplete([&] {
        sawFinished = !first.valid() && !first.isPlaying();
        first.play(); // stale: does nothing
        victim.kill();
        next = tweens.play(Tween::to(target, {.x = 0}, 0.25));
    });
    first.play();
    run(6);
    EXPECT_TRUE(sawFinished);
    EXPECT_FALSE(victim.valid());
    EXPECT_DOUBLE_EQ(other->y(), 25); // moved 6 of 24 frames, then killed without a jump
    EXPECT_TRUE(next.isPlaying());
    EXPECT_EQ(next.positionFrames(), 0); // started during the tick: first moves next tick
    run(1);
    EXPECT_EQ(next.positionFrames(), 1);
    // One of 6 frames from 120 back to 0: 120 - 20 = 100.
    EXPECT_DOUBLE_EQ(target->x(), 100);
}

TEST_F(TweenLifetime, ACallMayKillStopOrSeekItsOwnTween)
{
    TweenHandle self;
    int after = 0;
    auto build = [&](std::function<void()> act) {
        // The act runs on frame 6, between the delay and the later call, so the value of after
        // tells whether the rest of that frame still ran.
        self = tweens.play(Tween::sequence({Tween::delay(0.25), Tween::call(act), Tween::call([&] { ++after; }),
                                            Tween::to(target, {.x = 50}, 0.25)}));
        self.onComplete([&] { ++completions; });
    };
    build([&] { self.kill(); });
    run(30);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(completions, 0);

    build([&] { self.stop(); }); // the rest of this frame still runs, but no completion
    run(30);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(self.valid());

    target->setX(0);
    build([&] { self.seek(0.5); }); // jumps past the later call
    // Frame 6 runs the act, which seeks to frame 12, the end. Completion waits for the next tick.
    run(1 * 6);
    EXPECT_EQ(after, 1);
    run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(target->x(), 50);
}

TEST_F(TweenLifetime, StaleHandlesAndKillTweensOf)
{
    TweenHandle h = playMove(0.25);
    run(6);
    ASSERT_FALSE(h.valid());
    // The slot is reused; the old handle must not reach the new tween.
    TweenHandle fresh = playMove(1);
    h.stop();
    h.kill();
    // Had this reached the new tween, its position would be 12 frames instead of 0.
    h.seek(0.5);
    EXPECT_TRUE(fresh.isPlaying());
    EXPECT_EQ(fresh.positionFrames(), 0);
    EXPECT_FALSE(h == fresh);

    Ref<Sprite> other = Sprite::create();
    TweenHandle keep = tweens.play(Tween::to(other, {.x = 1}, 1));
    tweens.killTweensOf(target.get());
    EXPECT_FALSE(fresh.valid());
    EXPECT_TRUE(keep.valid());
    EXPECT_EQ(tweens.playingCount(), 1u);
}

TEST(TweenManagerLifetime, HandleOutlivingItsManagerIsANoOp)
{
    Ref<Sprite> s = Sprite::create();
    TweenHandle h;
    {
        TweenManager m;
        h = m.play(Tween::to(s, {.x = 1}, 1));
        EXPECT_TRUE(h.isPlaying());
    }
    // The manager died with the inner block, so the handle must notice that by itself; later calls
    // do nothing and the position reads 0.
    EXPECT_FALSE(h.valid());
    h.play();
    h.seek(0.5);
    EXPECT_EQ(h.positionFrames(), 0);
}
