/*
 * Hands a device token to subscribers. On the desktop, subscribe reads or makes the token at once
 * but delivers it through a timer, while the recording version stores callbacks until deliverToken
 * is called.
 */
#include "platform/device/PushRegistrar.h"

#include <random>

namespace plat {

namespace {

bool isToken(const std::string& t)
{
    if (t.size() != 64) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

DesktopPushRegistrar::DesktopPushRegistrar(PersistentStore& store, bool supported, TimerManager* timers)
    : m_store(store), m_supported(supported), m_timers(timers ? timers : &plat::timers())
{
}

std::string DesktopPushRegistrar::token()
{
    std::string t = m_store.getText(kTokenKey);
    // A stored value that isn't 64 lower-case hex digits is replaced by a new token.
    if (isToken(t)) return t;
    // Not the game's seeded random source: two installs must not share a token.
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    t.clear();
    for (int i = 0; i < 64; i += 8) {
        uint32_t r = rd();
        // Eight draws of eight digits make 64, lowest four bits first: 0x1234abcd gives dcba4321.
        for (int k = 0; k < 8; ++k) t += hex[(r >> (4 * k)) & 0xF];
    }
    m_store.set(kTokenKey, t);
    m_store.flush();
    return t;
}

void DesktopPushRegistrar::subscribe(TokenCallback onToken, OwnerCheck owner)
{
    if (!m_supported || !onToken) return;
    std::string t = token();
    Timer::after(1, [onToken, t] { onToken(t); }, std::move(owner), m_timers);
}

void RecordingPushRegistrar::subscribe(TokenCallback onToken, OwnerCheck owner)
{
    ++subscribeCount;
    m_subscribers.emplace_back(std::move(onToken), std::move(owner));
}

void RecordingPushRegistrar::deliverToken(const std::string& token)
{
    // Works on a copy, because a callback may subscribe and so change the list; the newcomer waits
    // for the next delivery.
    auto subs = m_subscribers;
    for (auto& [fn, owner] : subs)
        if (fn && owner.alive()) fn(token);
}

} // namespace plat
