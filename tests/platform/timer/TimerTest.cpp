/*
 * Drives timers with a clock moved by hand, so delays pass without waiting and each firing time is
 * exact. A started timer registers with its TimerManager, and nothing fires until update() is
 * called, so a test first advances the clock and then updates. The cases cover counting, pausing,
 * long frames, owners that die, callbacks that change timers during an update, firing order, and a
 * timer that outlives its manager.
 */
#include "platform/core/Clock.h"
#include "platform/timer/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace plat;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { setClock(&m_clock); }
    void TearDown() override
    {
        // Callbacks refer to locals of the test body, which are gone by now, so running timers are
        // stopped first. The global clock pointer is cleared next, before m_clock is destroyed.
        m_timers.stopAll();
        setClock(nullptr);
    }
    /** Moves time on in frames of stepMs, updating after each. */
    void run(int64_t ms, int64_t stepMs = 10)
    {
        for (int64_t t = 0; t < ms; t += stepMs) {
            // The last step is cut to what remains: run(99) makes nine steps of 10 and one of 9,
            // and so ends just short of a delay of 100.
            m_clock.advance(std::min(stepMs, ms - t));
            m_timers.update();
        }
    }
    Ref<Timer> make(int64_t delay, int repeat) { return Timer::create(delay, repeat, &m_timers); }

    ManualClock m_clock{0, 0};
    TimerManager m_timers;
    std::vector<std::string> m_log;
};

// Has no content because only its lifetime matters to the timers.
struct Owner : RefCounted {};

} // namespace

TEST_F(TimerTest, TicksCountAndCompleteFollowDelayAndRepeatCount)
{
    struct Case { int64_t delay; int repeat; int64_t runMs; int ticks; bool complete; };
    const Case cases[] = {
        {100, 0, 1000, 10, false},  // repeats until stopped
        {100, 3, 1000, 3, true},    // stops after three
        {100, 1, 99, 0, false},     // not yet due
        {100, 1, 100, 1, true},     // exactly due
        {0, 2, 20, 2, true},        // a zero delay counts as 1 ms: once per update
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delay) + "ms x" + std::to_string(c.repeat));
        int ticks = 0, completes = 0;
        auto t = make(c.delay, c.repeat);
        // The count already includes the current tick when the callback runs, and on completion
        // the timer has already stopped. The lambdas capture t by reference; a captured copy would
        // make the timer keep itself alive.
        t->onTick([&] { ++ticks; EXPECT_EQ(t->currentCount(), ticks); });
        t->onComplete([&] { ++completes; EXPECT_FALSE(t->running()); });
        t->start();
        run(c.runMs);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        EXPECT_EQ(t->running(), !c.complete);
        // A timer with repeat count 0 is still running here, and its callbacks refer to counters
        // that end with this iteration.
        t->stop();
    }
}

TEST_F(TimerTest, StopPausesResetClearsAndStartWaitsAWholeDelay)
{
    int ticks = 0;
    auto t = make(100, 0);
    t->onTick([&] { ++ticks; });
    t->start();
    // Ticks at 100 and 200 leave 50 ms of the third delay elapsed. Stopping throws that part away,
    // so after the restart below 90 ms are not enough.
    run(250);
    EXPECT_EQ(ticks, 2);
    t->stop();
    run(500);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(t->currentCount(), 2);
    t->start();
    run(90);
    EXPECT_EQ(ticks, 2);  // a restart waits the whole delay
    run(10);
    EXPECT_EQ(ticks, 3);
    t->reset();
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 0);
    t->start();
    t->start();  // starting twice changes nothing
    run(100);
    EXPECT_EQ(t->currentCount(), 1);
}

TEST_F(TimerTest, ALongFrameFiresOnceAndDoesNotReplayTheBacklog)
{
    int ticks = 0;
    auto t = make(1000, 0);
    t->onTick([&] { ++ticks; });
    t->start();
    // Ten whole delays pass in one step, but only one tick comes. The next delay runs from this
    // update and not from the old schedule, which would have made a tick due 500 ms later.
    m_clock.advance(10'500);  // e.g. a suspension
    m_timers.update();
    // A second update with no time passed would bring out any tick still queued.
    m_timers.update();
    EXPECT_EQ(ticks, 1);
    run(990);
    EXPECT_EQ(ticks, 1);
    run(10);
    EXPECT_EQ(ticks, 2);
}

TEST_F(TimerTest, ATimerOfADeadOwnerIsDroppedWithoutCallbacks)
{
    int ticks = 0, completes = 0;
    auto owner = makeRef<Owner>();
    bool gone = false;
    auto a = make(100, 1);
    a->setOwner(owner);
    a->onTick([&] { ++ticks; });
    a->onComplete([&] { ++completes; });
    a->start();
    // Liveness can come from a counted object, as for the timer above, or from a predicate, as
    // here. Both are tested in the same update.
    Timer::after(100, [&] { ++ticks; }, OwnerCheck::when([&] { return !gone; }), &m_timers);
    EXPECT_EQ(m_timers.runningCount(), 2u);

    // Drops the only reference. The timer must not hold a strong one of its own, or the owner
    // would never die.
    owner = nullptr;
    gone = true;
    run(300);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(a->running());
    EXPECT_EQ(m_timers.runningCount(), 0u);
}

TEST_F(TimerTest, AnUnreferencedRunningTimerStillFiresAndIsThenReleased)
{
    int ticks = 0;
    auto owner = makeRef<Owner>();
    // The returned reference is dropped at once, so the manager has to keep the timer alive until
    // it has fired.
    Timer::after(50, [&] { ++ticks; }, owner, &m_timers);
    run(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(m_timers.runningCount(), 0u);
}

TEST_F(TimerTest, CallbacksMayChangeTimersDuringAnUpdate)
{
    auto first = make(100, 0);
    auto second = make(100, 0);  // due in the same update, after first
    auto third = make(100, 0);
    Ref<Timer> created;
    first->onTick([&] {
        m_log.push_back("first");
        second->stop();                       // due but stopped before its turn: skipped
        created = make(1, 1);                 // created now: fires at a later update
        created->onTick([&] { m_log.push_back("created"); });
        created->start();
        first->stop();
        // The callback is still executing at this point, so the manager must hold its own
        // reference until the call returns.
        first = nullptr;                      // drops the last outside reference to the running callback's timer
    });
    second->onTick([&] { m_log.push_back("second"); });
    third->onTick([&] {
        m_log.push_back("third");
        third->reset();
        third->start();                       // restarted inside its own tick
    });
    first->start();
    second->start();
    third->start();

    // A single step of 100 makes all three due in the same update, in the order they were started.
    m_clock.advance(100);
    m_timers.update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "third"}));
    m_clock.advance(1);
    m_timers.update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "third", "created"}));
    // One step takes the clock from 101 to 201. The third timer was restarted at 100 and is due
    // again at 200, while the created one has used up its single repeat.
    run(100, 100);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "third"), 2);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "created"), 1);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "second"), 0);
}

TEST_F(TimerTest, DueTimersFireEarliestFirstThenInStartOrder)
{
    auto late = make(60, 1);
    auto a = make(50, 1);
    auto b = make(50, 1);
    late->onTick([&] { m_log.push_back("late"); });
    a->onTick([&] { m_log.push_back("a"); });
    b->onTick([&] { m_log.push_back("b"); });
    // Started first but due last, at 60 against 50, so the result shows that due time outranks
    // start order. Start order only settles the tie between the other two.
    late->start();
    a->start();
    b->start();
    m_clock.advance(100);
    m_timers.update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a", "b", "late"}));
}

TEST_F(TimerTest, ATimerOutlivingItsManagerIsInert)
{
    int ticks = 0;
    Ref<Timer> t;
    {
        TimerManager local;
        t = Timer::create(10, 0, &local);
        t->onTick([&] { ++ticks; });
        t->start();
    }
    // Destroying the manager stops its timers. Starting again afterwards must do nothing, so the
    // timer has to know that its manager is gone.
    EXPECT_FALSE(t->running());
    t->start();
    EXPECT_FALSE(t->running());
    EXPECT_EQ(ticks, 0);
}
