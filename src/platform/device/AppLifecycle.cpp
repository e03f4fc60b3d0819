/*
 * Delivers lifecycle notices to listeners in the order they were added, and passes exit and
 * keep-awake requests on to the host's handlers. Ids count up and are not reused, so an id
 * gathered by notify() cannot come to mean a listener added later.
 */
#include "platform/device/AppLifecycle.h"

#include <algorithm>

namespace plat {

AppLifecycle::ListenerId AppLifecycle::addListener(LifecycleEvent event, std::function<void()> fn, OwnerCheck owner)
{
    ListenerId id = m_nextId++;
    m_listeners.push_back({id, event, std::move(fn), std::move(owner)});
    return id;
}

void AppLifecycle::removeListener(ListenerId id)
{
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void AppLifecycle::notify(LifecycleEvent event)
{
    // Ids, not the entries: a listener may remove others (or itself) before their turn.
    std::vector<ListenerId> ids;
    for (auto& l : m_listeners)
        if (l.event == event) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [id](const Listener& l) { return l.id == id; });
        if (it == m_listeners.end()) continue;
        // A listener whose owner is gone is dropped here, at the next notice of its event.
        if (!it->owner.alive()) {
            m_listeners.erase(it);
            continue;
        }
        auto fn = it->fn; // the vector may change inside the call
        fn();
    }
}

void HostLifecycle::exit(int code)
{
    // Recorded before the handler runs, so the request can be read even when no handler is set.
    m_exitRequested = true;
    m_exitCode = code;
    if (m_exit) m_exit(code);
}

void HostLifecycle::setKeepAwake(bool on)
{
    m_keepAwake = on;
    if (m_keepAwakeHandler) m_keepAwakeHandler(on);
}

} // namespace plat
