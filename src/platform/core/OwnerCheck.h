#pragma once
// "Is the one who asked still there?" for callbacks that arrive later (timer
// ticks, HTTP replies, web-view events). Empty means nobody to ask: always alive.
#include "platform/core/Ref.h"

#include <functional>
#include <optional>

namespace plat {

class OwnerCheck {
public:
    OwnerCheck() = default;
    /** Alive while the object lives (it must derive from RefCounted). */
    template <class T> OwnerCheck(const T* owner) : m_weak(WeakRef<RefCounted>(static_cast<const RefCounted*>(owner))) {}
    template <class T> OwnerCheck(const Ref<T>& owner) : OwnerCheck(owner.get()) {}
    OwnerCheck(WeakRef<RefCounted> owner) : m_weak(std::move(owner)) {}
    /** A generic test, for owners that are not ref-counted. */
    static OwnerCheck when(std::function<bool()> alive)
    {
        OwnerCheck c;
        c.m_test = std::move(alive);
        return c;
    }

    bool alive() const
    {
        if (m_weak && !m_weak->alive()) return false;
        if (m_test && !m_test()) return false;
        return true;
    }
    bool hasOwner() const { return m_weak.has_value() || static_cast<bool>(m_test); }

private:
    std::optional<WeakRef<RefCounted>> m_weak;
    std::function<bool()> m_test;
};

} // namespace plat
