#include "platform/timer/Timer.h"

#include "platform/core/Clock.h"

#include <algorithm>

namespace plat {

Timer::Timer(int64_t delayMs, int repeatCount, TimerManager* manager)
    : m_manager(manager ? manager : &timers()), m_delayMs(delayMs < 1 ? 1 : delayMs), m_repeat(repeatCount < 0 ? 0 : repeatCount)
{
}

Timer::~Timer() = default;

Ref<Timer> Timer::create(int64_t delayMs, int repeatCount, TimerManager* manager)
{
    return adopt(new Timer(delayMs, repeatCount, manager));
}

Ref<Timer> Timer::after(int64_t delayMs, std::function<void()> fn, OwnerCheck owner, TimerManager* manager)
{
    Ref<Timer> t = create(delayMs, 1, manager);
    t->setOwner(std::move(owner));
    t->onTick(std::move(fn));
    t->start();
    return t;
}

void Timer::start()
{
    if (m_running) return;
    TimerManager* mgr = m_manager.get();
    if (!mgr) return; // the manager is gone (end of run): nothing serves timers any more
    m_running = true;
    m_dueMs = clock().sinceStartMs() + m_delayMs;
    mgr->add(this);
}

void Timer::stop()
{
    if (!m_running) return;
    m_running = false;
    // May release the manager's reference; callers hold their own (fire() keeps one on the stack).
    if (TimerManager* mgr = m_manager.get()) mgr->removeTimer(this);
}

void Timer::reset()
{
    stop();
    m_count = 0;
}

void Timer::fire(int64_t now)
{
    if (!m_running || now < m_dueMs) return;
    if (!m_owner.alive()) {
        m_onTick = nullptr;
        m_onComplete = nullptr;
        stop();
        return;
    }
    ++m_count;
    bool last = m_repeat > 0 && m_count >= m_repeat;
    if (last) {
        stop();
    } else {
        m_dueMs += m_delayMs;
        if (m_dueMs <= now) m_dueMs = now + m_delayMs;
    }
    // Copies: the callback may replace itself or drop this timer's last outside reference.
    if (auto tick = m_onTick) tick();
    if (last && m_count >= m_repeat && !m_running && m_owner.alive()) {
        if (auto done = m_onComplete) done();
    }
}

TimerManager::~TimerManager()
{
    for (auto& t : m_running) t->m_running = false;
}

void TimerManager::add(Timer* t)
{
    t->m_order = m_nextOrder++;
    m_running.emplace_back(t);
}

void TimerManager::removeTimer(Timer* t)
{
    auto it = std::find_if(m_running.begin(), m_running.end(), [t](const Ref<Timer>& r) { return r.get() == t; });
    if (it != m_running.end()) m_running.erase(it);
}

void TimerManager::update()
{
    int64_t now = clock().sinceStartMs();
    // A snapshot of strong references: callbacks may stop, start or drop any timer.
    std::vector<Ref<Timer>> due;
    for (auto& t : m_running)
        if (t->m_dueMs <= now || !t->m_owner.alive()) due.push_back(t);
    std::sort(due.begin(), due.end(), [](const Ref<Timer>& a, const Ref<Timer>& b) {
        return a->m_dueMs != b->m_dueMs ? a->m_dueMs < b->m_dueMs : a->m_order < b->m_order;
    });
    for (auto& t : due) {
        // Restarted inside an earlier callback of this update: its new delay starts now.
        if (t->m_dueMs > now && t->m_owner.alive()) continue;
        if (!t->m_owner.alive()) {
            t->m_onTick = nullptr;
            t->m_onComplete = nullptr;
            t->stop();
            continue;
        }
        t->fire(now);
    }
}

void TimerManager::stopAll()
{
    auto all = m_running;
    for (auto& t : all) t->stop();
}

TimerManager& timers()
{
    static TimerManager m;
    return m;
}

} // namespace plat
