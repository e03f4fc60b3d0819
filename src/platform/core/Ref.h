#pragma once
// Intrusive reference counting with weak handles.
//
// Objects that live in the display tree or are shared by managers derive from
// RefCounted and are made with adopt(new T(...)) or makeRef<T>(...). A Ref<T>
// keeps the object alive; a WeakRef<T> does not, and reads as null once the
// object is gone. Managers that refer to objects from outside the tree (tap
// layer, tweens, timers, sound completions, caches) hold WeakRefs only.
//
// The count starts at 1 inside the constructor and adopt() takes that first
// reference over, so a constructor may hand out Ref(this) safely.
#include <cassert>
#include <cstddef>
#include <functional>
#include <utility>

namespace plat {

template <class T> class Ref;
template <class T> Ref<T> adopt(T*);

/** Shared block that outlives the object while weak handles exist. */
struct WeakControl {
    int weakCount = 0;
    bool alive = true;
};

/** Drops one weak count; frees the block when it was the last and the object is gone.
 *  Out of line on purpose: inlined, GCC 12 reports false use-after-free at every copy. */
void releaseWeakControl(WeakControl* ctl);

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void ref() const { ++m_refs; }
    void unref() const
    {
        assert(m_refs > 0);
        if (--m_refs == 0)
            delete this;
    }
    int refCount() const { return m_refs; }

    WeakControl* weakControl() const
    {
        if (!m_weak)
            m_weak = new WeakControl();
        return m_weak;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted()
    {
        if (m_weak) {
            m_weak->alive = false;
            if (m_weak->weakCount == 0)
                delete m_weak;
        }
    }

private:
    template <class T> friend class Ref;
    template <class T> friend Ref<T> adopt(T*);
    mutable int m_refs = 1;
    mutable WeakControl* m_weak = nullptr;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /** Takes a new reference to an existing object (e.g. Ref(this)). */
    Ref(T* p) : m_ptr(p) { if (m_ptr) m_ptr->ref(); }
    Ref(const Ref& o) : m_ptr(o.m_ptr) { if (m_ptr) m_ptr->ref(); }
    Ref(Ref&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U> Ref(const Ref<U>& o) : m_ptr(o.get()) { if (m_ptr) m_ptr->ref(); }
    template <class U> Ref(Ref<U>&& o) noexcept : m_ptr(o.leak()) {}
    ~Ref() { if (m_ptr) m_ptr->unref(); }

    Ref& operator=(const Ref& o) { Ref(o).swap(*this); return *this; }
    Ref& operator=(Ref&& o) noexcept { Ref(std::move(o)).swap(*this); return *this; }
    Ref& operator=(std::nullptr_t) { Ref().swap(*this); return *this; }

    T* get() const { return m_ptr; }
    T* operator->() const { assert(m_ptr); return m_ptr; }
    T& operator*() const { assert(m_ptr); return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const Ref& o) const { return m_ptr == o.m_ptr; }
    bool operator==(const T* p) const { return m_ptr == p; }
    void swap(Ref& o) noexcept { std::swap(m_ptr, o.m_ptr); }

    /** Gives up the reference without releasing it (for adopt). */
    T* leak() { return std::exchange(m_ptr, nullptr); }

    static Ref adoptRaw(T* p) { Ref r; r.m_ptr = p; return r; }

private:
    T* m_ptr = nullptr;
};

/** Takes over the first reference of a freshly made object. */
template <class T> Ref<T> adopt(T* p) { return Ref<T>::adoptRaw(p); }

template <class T, class... Args> Ref<T> makeRef(Args&&... args)
{
    return adopt(new T(std::forward<Args>(args)...));
}

/** A handle that does not keep its object alive. */
template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(const T* p) { reset(const_cast<T*>(p)); }
    WeakRef(const Ref<T>& r) { reset(r.get()); }
    template <class U> WeakRef(const Ref<U>& r) { reset(r.get()); }
    WeakRef(const WeakRef& o) { m_ptr = o.m_ptr; m_ctl = o.m_ctl; if (m_ctl) ++m_ctl->weakCount; }
    WeakRef& operator=(const WeakRef& o)
    {
        if (this != &o) {
            release();
            m_ptr = o.m_ptr;
            m_ctl = o.m_ctl;
            if (m_ctl) ++m_ctl->weakCount;
        }
        return *this;
    }
    ~WeakRef() { release(); }

    /** True while the object lives. */
    bool alive() const { return m_ctl && m_ctl->alive; }
    /** A strong reference, or null when the object is gone. */
    Ref<T> lock() const { return alive() ? Ref<T>(m_ptr) : Ref<T>(); }
    /** The raw pointer, or null when gone. Do not keep it across calls that may free the object. */
    T* get() const { return alive() ? m_ptr : nullptr; }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }
    bool is(const void* p) const { return alive() && static_cast<const void*>(m_ptr) == p; }
    void clear() { release(); }

private:
    void reset(T* p)
    {
        release();
        if (!p) return;
        m_ptr = p;
        m_ctl = p->weakControl();
        ++m_ctl->weakCount;
    }
    void release()
    {
        if (m_ctl)
            releaseWeakControl(m_ctl);
        m_ctl = nullptr;
        m_ptr = nullptr;
    }
    T* m_ptr = nullptr;
    WeakControl* m_ctl = nullptr;
};

} // namespace plat

template <class T> struct std::hash<plat::Ref<T>> {
    size_t operator()(const plat::Ref<T>& r) const { return std::hash<T*>()(r.get()); }
};
