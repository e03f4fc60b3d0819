#pragma once
// Registration for remote notifications, which delivers a device token.
// On the desktop the token is 64 random hex digits made once and kept in the
// store passed in (a store of its own, e.g. "push", keeps it apart from the
// game record); it arrives, like the phone's, later: at the next timer update.
#include "platform/core/OwnerCheck.h"
#include "platform/store/PersistentStore.h"
#include "platform/timer/Timer.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

class PushRegistrar {
public:
    using TokenCallback = std::function<void(const std::string& token)>;
    virtual ~PushRegistrar() = default;
    /** Whether the device offers at least one remote-notification style. */
    virtual bool supportsRemoteNotifications() const = 0;
    /** Subscribes; the token comes through onToken between frames (never inside this call). */
    virtual void subscribe(TokenCallback onToken, OwnerCheck owner = {}) = 0;
};

class DesktopPushRegistrar final : public PushRegistrar {
public:
    static constexpr const char* kTokenKey = "deviceToken";
    explicit DesktopPushRegistrar(PersistentStore& store, bool supported = true, TimerManager* timers = nullptr);
    bool supportsRemoteNotifications() const override { return m_supported; }
    void subscribe(TokenCallback onToken, OwnerCheck owner = {}) override;
    /** The stored token, made (and flushed) on first use. */
    std::string token();

private:
    PersistentStore& m_store;
    bool m_supported;
    TimerManager* m_timers;
};

/** A fake: records subscriptions; the test delivers the token. */
class RecordingPushRegistrar final : public PushRegistrar {
public:
    bool supportsRemoteNotifications() const override { return supported; }
    void subscribe(TokenCallback onToken, OwnerCheck owner = {}) override;
    /** Calls every subscriber whose owner lives. */
    void deliverToken(const std::string& token);

    bool supported = true;
    int subscribeCount = 0;

private:
    std::vector<std::pair<TokenCallback, OwnerCheck>> m_subscribers;
};

} // namespace plat
