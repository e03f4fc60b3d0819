#pragma once
// Timers on the injectable clock (plat::clock().sinceStartMs()), served on the
// main thread by TimerManager::update(), which the host calls once per frame.
//
// A Timer(delayMs, repeatCount) behaves like the runtime's timer the game was
// written for: start() runs it, every delayMs a tick callback fires and
// currentCount() rises; with repeatCount > 0 it stops after that many ticks
// and the complete callback fires; repeatCount 0 repeats until stopped.
// stop() pauses (a later start() waits a whole delay again); reset() stops and
// sets the count back to 0.
//
// Timing: each update fires a due timer at most once, then schedules its next
// tick one delay after the tick that was due, or one delay after now when it
// fell more than a delay behind (a long frame or a suspension does not replay
// a backlog of ticks).
//
// A running timer is held by its manager, so a timer nobody else references
// still runs; a stopped one lives as long as its references. A timer with an
// owner (OwnerCheck) whose owner died is stopped and dropped silently, without
// callbacks. Callbacks may start, stop, reset or create timers, this one
// included: a timer started inside a callback first fires at a later update.
#include "platform/core/OwnerCheck.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

class TimerManager;

class Timer final : public RefCounted {
public:
    /** delayMs below 1 counts as 1. */
    static Ref<Timer> create(int64_t delayMs, int repeatCount = 0, TimerManager* manager = nullptr);
    /** A one-shot that starts at once. */
    static Ref<Timer> after(int64_t delayMs, std::function<void()> fn, OwnerCheck owner = {}, TimerManager* manager = nullptr);

    void start();
    void stop();
    void reset();
    bool running() const { return m_running; }
    int currentCount() const { return m_count; }
    int64_t delay() const { return m_delayMs; }
    /** Takes effect from the next tick scheduled. */
    void setDelay(int64_t ms) { m_delayMs = ms < 1 ? 1 : ms; }
    int repeatCount() const { return m_repeat; }
    void setRepeatCount(int n) { m_repeat = n < 0 ? 0 : n; }

    /** Called on each tick (after currentCount rose). */
    void onTick(std::function<void()> fn) { m_onTick = std::move(fn); }
    /** Called once when repeatCount ticks have fired (after the last tick). */
    void onComplete(std::function<void()> fn) { m_onComplete = std::move(fn); }
    void setOwner(OwnerCheck owner) { m_owner = std::move(owner); }

    ~Timer() override;

private:
    friend class TimerManager;
    Timer(int64_t delayMs, int repeatCount, TimerManager* manager);
    /** Runs this timer's tick if it is due; may drop it. */
    void fire(int64_t now);

    WeakRef<TimerManager> m_manager;
    int64_t m_delayMs;
    int m_repeat;
    int m_count = 0;
    bool m_running = false;
    int64_t m_dueMs = 0;
    uint64_t m_order = 0;
    OwnerCheck m_owner;
    std::function<void()> m_onTick;
    std::function<void()> m_onComplete;
};

class TimerManager final : public RefCounted {
public:
    TimerManager() = default;
    ~TimerManager() override;

    /** Fires every running timer that is due, earliest first (ties in start order). */
    void update();
    /** Running timers, dead owners not yet dropped included. */
    size_t runningCount() const { return m_running.size(); }
    /** Stops every timer (the host at exit; tests between cases). */
    void stopAll();

private:
    friend class Timer;
    void add(Timer* t);
    void removeTimer(Timer* t);

    std::vector<Ref<Timer>> m_running;
    uint64_t m_nextOrder = 1;
};

/** The process-wide timer manager that the host updates each frame. */
TimerManager& timers();

} // namespace plat
