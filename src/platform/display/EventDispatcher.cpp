/*
 * Keeps listeners in one list per dispatcher and delivers an event to those of its type, first on
 * the target and then, for bubbling events, up its ancestors. Removal only flags an entry; compact
 * later erases flagged entries and those whose receiver has died, once no dispatch is walking the
 * list. dispatchEvent fixes the chain, then calls invoke on one link after another until the event
 * is stopped. A first enterFrame listener also enters the dispatcher in a shared registry of weak
 * references, which broadcast walks.
 */
#include "platform/display/EventDispatcher.h"

#include <algorithm>

namespace plat {

namespace {
// Shared by all dispatchers, so an id from one cannot match a listener of another; starting at 1
// keeps 0 out of use.
ListenerId g_nextId = 1;

struct FrameRegistry {
    std::vector<WeakRef<EventDispatcher>> list;
};
FrameRegistry& frameRegistry()
{
    static FrameRegistry r;
    return r;
}
} // namespace

EventDispatcher::~EventDispatcher() = default;

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn)
{
    Entry en;
    en.id = g_nextId++;
    en.type = type;
    en.fn = std::move(fn);
    m_entries.push_back(std::move(en));
    updateFrameRegistration();
    return m_entries.back().id;
}

ListenerId EventDispatcher::addKeyed(const std::string& type, const void* receiver, std::string key,
                                     WeakRef<RefCounted> weak, Listener fn)
{
    // Entries flagged as removed do not count as duplicates, so removing and re-adding during a
    // dispatch makes a new entry, with a new id, at the end of the list.
    for (auto& en : m_entries)
        if (!en.removed && en.type == type && en.receiver == receiver && en.key == key)
            return en.id;
    Entry en;
    en.id = g_nextId++;
    en.type = type;
    en.fn = std::move(fn);
    en.receiver = receiver;
    en.key = std::move(key);
    en.receiverWeak = std::move(weak);
    en.bound = true;
    m_entries.push_back(std::move(en));
    updateFrameRegistration();
    return m_entries.back().id;
}

void EventDispatcher::markRemoved(Entry& en)
{
    en.removed = true;
    m_needsCompact = true;
}

void EventDispatcher::removeKeyed(const std::string& type, const void* receiver, const std::string& key)
{
    for (auto& en : m_entries)
        if (!en.removed && en.type == type && en.receiver == receiver && en.key == key)
            markRemoved(en);
    compact();
}

void EventDispatcher::removeEventListener(ListenerId id)
{
    for (auto& en : m_entries)
        if (en.id == id)
            markRemoved(en);
    compact();
}

void EventDispatcher::removeEventListeners(const std::string& type)
{
    for (auto& en : m_entries)
        if (en.type == type)
            markRemoved(en);
    compact();
}

void EventDispatcher::removeEventListenersOf(const void* receiver)
{
    for (auto& en : m_entries)
        if (en.receiver == receiver)
            markRemoved(en);
    compact();
}

void EventDispatcher::removeAllEventListeners()
{
    for (auto& en : m_entries)
        markRemoved(en);
    compact();
}

bool EventDispatcher::hasEventListener(const std::string& type) const
{
    for (auto& en : m_entries)
        if (!en.removed && en.type == type && (!en.bound || en.receiverWeak.alive()))
            return true;
    return false;
}

void EventDispatcher::compact()
{
    // Entries stay in place while a dispatch walks them; they go at depth 0.
    if (m_dispatchDepth > 0 || !m_needsCompact)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& en) { return en.removed || (en.bound && !en.receiverWeak.alive()); }),
                    m_entries.end());
    m_needsCompact = false;
}

void EventDispatcher::updateFrameRegistration()
{
    // The flag stays set once raised, so a dispatcher enters the registry at most once, even if
    // its enterFrame listeners go and come back; FrameBroadcast::add does not look for duplicates
    // itself.
    if (m_inFrameRegistry)
        return;
    for (auto& en : m_entries)
        if (!en.removed && en.type == EventType::ENTER_FRAME) {
            m_inFrameRegistry = true;
            FrameBroadcast::add(this);
            return;
        }
}

void EventDispatcher::invoke(Event& e)
{
    // Snapshot by index: entries are never erased during a dispatch, and ones
    // appended now lie beyond the snapshot's end.
    size_t count = m_entries.size();
    // Counts nested dispatches: a handler that dispatches on this same object raises it to 2, and
    // the inner compact then leaves the list alone because the outer loop still holds an index
    // into it.
    ++m_dispatchDepth;
    for (size_t i = 0; i < count && !e.m_stoppedNow; ++i) {
        if (m_entries[i].removed || m_entries[i].type != e.type())
            continue;
        if (m_entries[i].bound && !m_entries[i].receiverWeak.alive()) {
            // Nothing else reports a receiver's death, so the walk that meets the dead entry asks
            // for the cleanup.
            m_needsCompact = true;
            continue;
        }
        Listener fn = m_entries[i].fn; // a copy: the handler may remove itself
        fn(e);
    }
    --m_dispatchDepth;
    compact();
}

bool EventDispatcher::dispatchEvent(Event& e)
{
    Ref<EventDispatcher> self(this); // a handler may drop the last outside reference
    std::vector<Ref<EventDispatcher>> chain;
    chain.push_back(self);
    if (e.bubbles())
        collectAncestors(chain);

    e.m_target = this;
    // Cleared so that one event object can be dispatched again. m_stoppedNow ends the current
    // object's list at once; m_stopped lets that list finish and ends the chain after it.
    e.m_stopped = e.m_stoppedNow = false;
    for (size_t i = 0; i < chain.size(); ++i) {
        e.m_currentTarget = chain[i].get();
        e.m_phase = i == 0 ? EventPhase::AtTarget : EventPhase::Bubbling;
        chain[i]->invoke(e);
        if (e.m_stopped)
            break;
    }
    e.m_currentTarget = nullptr;
    return !e.m_stopped;
}

void FrameBroadcast::add(EventDispatcher* d)
{
    frameRegistry().list.emplace_back(d);
}

void FrameBroadcast::broadcast()
{
    auto snapshot = frameRegistry().list; // listeners added now run next frame
    for (auto& w : snapshot) {
        if (auto d = w.lock()) {
            if (d->hasEventListener(EventType::ENTER_FRAME)) {
                // A fresh event for each dispatcher, so stopping one does not affect the next.
                Event e(EventType::ENTER_FRAME);
                d->dispatchEvent(e);
            }
        }
    }
    auto& list = frameRegistry().list;
    // Prunes the registry itself rather than the snapshot, so dispatchers added by handlers during
    // the loop are kept.
    list.erase(std::remove_if(list.begin(), list.end(), [](const WeakRef<EventDispatcher>& w) { return !w.alive(); }),
               list.end());
}

size_t FrameBroadcast::size()
{
    return frameRegistry().list.size();
}

} // namespace plat
