#pragma once
// Listener lists with safe dispatch.
//
// Rules (pinned by tests):
// - A listener added twice (same receiver and method, or same key) counts once.
// - Adding a listener during a dispatch does not call it in that dispatch;
//   removing one that has not run yet stops it from running.
// - A listener bound to a receiver is skipped once the receiver is gone.
// - Bubbling events compute their chain (target, parent, ..., stage) before the
//   first listener runs; a tree change in a handler does not alter the chain.
// - The dispatcher keeps itself, the target and the current target alive for
//   the whole dispatch, so a handler may drop the last outside reference.
#include "platform/core/Ref.h"
#include "platform/display/Event.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace plat {

using ListenerId = uint64_t;
using Listener = std::function<void(Event&)>;

class EventDispatcher : public RefCounted {
public:
    ~EventDispatcher() override;

    /** A plain listener; every call adds a new one. Returns its id for removal. */
    ListenerId addEventListener(const std::string& type, Listener fn);

    /** A listener identified by (receiver, method): a second add is ignored; a dead receiver is skipped. */
    template <class R, class E>
    ListenerId addEventListener(const std::string& type, R* receiver, void (R::*method)(E&))
    {
        static_assert(std::is_base_of_v<Event, E>);
        WeakRef<RefCounted> weak(static_cast<RefCounted*>(receiver));
        return addKeyed(type, receiver, methodKey(method), weak,
            [weak, receiver, method](Event& e) {
                if (!weak.alive()) return;
                if (auto* typed = dynamic_cast<E*>(&e)) (receiver->*method)(*typed);
            });
    }

    template <class R, class E>
    void removeEventListener(const std::string& type, R* receiver, void (R::*method)(E&))
    {
        removeKeyed(type, receiver, methodKey(method));
    }
    void removeEventListener(ListenerId id);
    /** Removes every listener of this type. */
    void removeEventListeners(const std::string& type);
    /** Removes every listener bound to the receiver. */
    void removeEventListenersOf(const void* receiver);
    void removeAllEventListeners();

    bool hasEventListener(const std::string& type) const;
    /** Also true when an ancestor listens (for bubbling events). */
    virtual bool willTrigger(const std::string& type) const { return hasEventListener(type); }

    /** Dispatches on this object (and up its chain when the event bubbles). False when stopped. */
    bool dispatchEvent(Event& e);
    bool dispatchEvent(Event&& e) { return dispatchEvent(e); }

protected:
    EventDispatcher() = default;
    /** The bubbling chain above this object, nearest first. */
    virtual void collectAncestors(std::vector<Ref<EventDispatcher>>&) const {}

private:
    struct Entry {
        ListenerId id;
        std::string type;
        Listener fn;
        const void* receiver = nullptr;
        std::string key; // method identity, empty for plain listeners
        WeakRef<RefCounted> receiverWeak;
        bool bound = false;
        bool removed = false;
    };

    template <class M> static std::string methodKey(M m)
    {
        std::string s(sizeof(M), '\0');
        std::memcpy(s.data(), &m, sizeof(M));
        return s;
    }
    ListenerId addKeyed(const std::string& type, const void* receiver, std::string key, WeakRef<RefCounted> weak, Listener fn);
    void removeKeyed(const std::string& type, const void* receiver, const std::string& key);
    void invoke(Event& e);
    void markRemoved(Entry& en);
    void compact();
    void updateFrameRegistration();

    std::vector<Entry> m_entries;
    int m_dispatchDepth = 0;
    bool m_needsCompact = false;
    bool m_inFrameRegistry = false;
};

/**
 * Every dispatcher with an enterFrame listener, in order of registration, on or
 * off the display list (as in the original runtime). The frame loop broadcasts
 * through it.
 */
class FrameBroadcast {
public:
    static void add(EventDispatcher* d);
    /** Dispatches enterFrame to a snapshot of the live listeners; ones added now run next frame. */
    static void broadcast();
    static size_t size();
};

} // namespace plat
