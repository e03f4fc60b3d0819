#pragma once
// Local notifications: schedule one after a delay, cancel all pending ones,
// set the badge number. The phone shows them also while the app is in front.
//
// The desktop notifier shows them through the desktop's notification service
// (libnotify over D-Bus) when one is reachable. A delayed notification is
// held by a timer inside this process and shown when due while the app runs;
// if the app ends first it is never shown (there is no service here that
// would show it later). Without a reachable service nothing is shown, the
// attempt is logged and schedule() answers false.
#include "platform/timer/Timer.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

struct LocalNotification {
    int id = 0;
    int64_t delaySeconds = 0;
    std::string alert;
    std::string title;
    std::string body;
    /** Opaque text handed back by the system when the player opens it (the game puts JSON here). */
    std::string payload;
    bool operator==(const LocalNotification&) const = default;
};

class LocalNotifier {
public:
    virtual ~LocalNotifier() = default;
    /** Whether notifications can be shown on this device at all. */
    virtual bool isSupported() const = 0;
    /** Schedules n after n.delaySeconds (0 or less: now). True only when it really was scheduled. */
    virtual bool schedule(const LocalNotification& n) = 0;
    /** Cancels every pending notification. */
    virtual void cancelAll() = 0;
    virtual void setBadge(int number) = 0;
};

/** A fake that records what the game asked for. */
class RecordingNotifier final : public LocalNotifier {
public:
    bool isSupported() const override { return supported; }
    bool schedule(const LocalNotification& n) override;
    void cancelAll() override;
    void setBadge(int number) override { badges.push_back(number); }

    bool supported = true;
    std::vector<LocalNotification> pending;  // emptied by cancelAll
    std::vector<LocalNotification> history;  // every accepted schedule
    int cancelCount = 0;
    std::vector<int> badges;
};

/** Where a due desktop notification goes. */
class NotificationSink {
public:
    virtual ~NotificationSink() = default;
    /** True when shown notifications reach the player. */
    virtual bool available() const = 0;
    virtual bool show(const LocalNotification& n) = 0;
};

/** libnotify when built with it and a session bus is there; otherwise a sink that is not available. */
std::unique_ptr<NotificationSink> makeDesktopNotificationSink(const std::string& appName);

class DesktopNotifier final : public LocalNotifier {
public:
    explicit DesktopNotifier(std::unique_ptr<NotificationSink> sink, TimerManager* timers = nullptr);
    ~DesktopNotifier() override;

    bool isSupported() const override;
    bool schedule(const LocalNotification& n) override;
    void cancelAll() override;
    /** The desktop has no badge: logged only. */
    void setBadge(int number) override;
    size_t pendingCount() const { return m_pending.size(); }

private:
    std::unique_ptr<NotificationSink> m_sink;
    TimerManager* m_timers;
    std::vector<Ref<Timer>> m_pending;
};

} // namespace plat
