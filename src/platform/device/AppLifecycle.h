#pragma once
// The application's lifecycle as the phone reports it: activate, deactivate
// and exiting notices to listeners, exit with a code, and the keep-awake flag.
// The host turns window and system events into notify() calls (between
// frames) and wires exit and keep-awake to the window system.
//
// Listeners may add or remove listeners while a notice is dispatched: removed
// ones are not called any more, added ones only from the next notice.
#include "platform/core/OwnerCheck.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

enum class LifecycleEvent { Activate, Deactivate, Exiting };

class AppLifecycle {
public:
    using ListenerId = uint64_t;
    virtual ~AppLifecycle() = default;

    ListenerId addListener(LifecycleEvent event, std::function<void()> fn, OwnerCheck owner = {});
    void removeListener(ListenerId id);
    /** Called by the host. */
    void notify(LifecycleEvent event);

    /** Asks the platform to end the app with this exit code. */
    virtual void exit(int code) = 0;
    virtual void setKeepAwake(bool on) = 0;
    virtual bool keepAwake() const = 0;

private:
    struct Listener {
        ListenerId id;
        LifecycleEvent event;
        std::function<void()> fn;
        OwnerCheck owner;
    };
    std::vector<Listener> m_listeners;
    ListenerId m_nextId = 1;
};

/** The host's lifecycle: exit and keep-awake go to handlers that the host sets. */
class HostLifecycle final : public AppLifecycle {
public:
    void setExitHandler(std::function<void(int)> fn) { m_exit = std::move(fn); }
    void setKeepAwakeHandler(std::function<void(bool)> fn) { m_keepAwakeHandler = std::move(fn); }
    void exit(int code) override;
    void setKeepAwake(bool on) override;
    bool keepAwake() const override { return m_keepAwake; }
    bool exitRequested() const { return m_exitRequested; }
    int exitCode() const { return m_exitCode; }

private:
    std::function<void(int)> m_exit;
    std::function<void(bool)> m_keepAwakeHandler;
    bool m_keepAwake = false;
    bool m_exitRequested = false;
    int m_exitCode = 0;
};

/** A fake that records exits and keep-awake changes. */
class RecordingLifecycle final : public AppLifecycle {
public:
    void exit(int code) override { exitCodes.push_back(code); }
    void setKeepAwake(bool on) override { keepAwakeChanges.push_back(on); m_keepAwake = on; }
    bool keepAwake() const override { return m_keepAwake; }

    std::vector<int> exitCodes;
    std::vector<bool> keepAwakeChanges;

private:
    bool m_keepAwake = false;
};

} // namespace plat
