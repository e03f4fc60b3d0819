/*
 * Shows notifications at once or after a delay, and holds those still waiting.
 * makeDesktopNotificationSink picks where they go: libnotify when it is built in and a service
 * answers, otherwise a sink that logs and refuses. DesktopNotifier asks its sink whether it is
 * available before accepting anything, then shows the notification directly or gives it a timer of
 * its own. The timer callbacks point back at the notifier, so its destructor cancels what is
 * pending.
 */
#include "platform/device/LocalNotifier.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <cstdlib>

#ifdef WELL_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace plat {

// A refused notification enters neither list. An accepted one enters both, and history still has
// it after cancelAll empties pending.
bool RecordingNotifier::schedule(const LocalNotification& n)
{
    if (!supported) return false;
    pending.push_back(n);
    history.push_back(n);
    return true;
}

void RecordingNotifier::cancelAll()
{
    ++cancelCount;
    pending.clear();
}

namespace {

class UnavailableSink final : public NotificationSink {
public:
    explicit UnavailableSink(std::string why) : m_why(std::move(why)) {}
    bool available() const override { return false; }
    bool show(const LocalNotification& n) override
    {
        trace("notification not shown (" + m_why + "): " + n.title + " / " + n.body);
        return false;
    }

private:
    std::string m_why;
};

#ifdef WELL_HAVE_LIBNOTIFY
class LibnotifySink final : public NotificationSink {
public:
    explicit LibnotifySink(const std::string& appName)
    {
        m_ok = notify_init(appName.c_str());
        if (!m_ok) return;
        // Asks the service once: without one, every show would fail anyway.
        char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
        // The returned strings belong to the caller. Starting them as null lets the g_free calls
        // run after a failed query too.
        m_ok = notify_get_server_info(&name, &vendor, &version, &spec);
        g_free(name);
        g_free(vendor);
        g_free(version);
        g_free(spec);
    }
    ~LibnotifySink() override
    {
        if (notify_is_initted()) notify_uninit();
    }
    bool available() const override { return m_ok; }
    bool show(const LocalNotification& n) override
    {
        if (!m_ok) return false;
        NotifyNotification* nn = notify_notification_new(n.title.c_str(), n.body.c_str(), nullptr);
        GError* err = nullptr;
        bool shown = notify_notification_show(nn, &err);
        if (err) {
            trace(std::string("notification not shown: ") + err->message);
            g_error_free(err);
        }
        g_object_unref(nn);
        return shown;
    }

private:
    bool m_ok = false;
};
#endif

} // namespace

std::unique_ptr<NotificationSink> makeDesktopNotificationSink(const std::string& appName)
{
#ifdef WELL_HAVE_LIBNOTIFY
    // Without a session bus, D-Bus would try to start one: do not even ask.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return std::make_unique<UnavailableSink>("no session bus");
    auto sink = std::make_unique<LibnotifySink>(appName);
    if (sink->available()) return sink;
    return std::make_unique<UnavailableSink>("no notification service on the session bus");
#else
    (void)appName;
    return std::make_unique<UnavailableSink>("built without libnotify");
#endif
}

// The fallback is written plat::timers() because the parameter of the same name hides the
// function.
DesktopNotifier::DesktopNotifier(std::unique_ptr<NotificationSink> sink, TimerManager* timers)
    : m_sink(std::move(sink)), m_timers(timers ? timers : &plat::timers())
{
}

DesktopNotifier::~DesktopNotifier() { cancelAll(); }

bool DesktopNotifier::isSupported() const { return m_sink && m_sink->available(); }

bool DesktopNotifier::schedule(const LocalNotification& n)
{
    if (!isSupported()) {
        trace("notification " + std::to_string(n.id) + " not scheduled (no notification service): " + n.title);
        return false;
    }
    if (n.delaySeconds <= 0) return m_sink->show(n);
    // The delay is turned into milliseconds, so 90 seconds become 90000, and the timer ticks once.
    Ref<Timer> t = Timer::create(n.delaySeconds * 1000, 1, m_timers);
    // The callback captures a raw pointer, as a counted reference would make the timer keep itself
    // alive.
    Timer* raw = t.get();
    // The timer lives in m_pending, which this notifier owns, so `this` outlives the tick.
    t->onTick([this, raw, n] {
        m_sink->show(n);
        // Searches by identity, since positions shift as other timers finish. The erase comes last
        // because it may drop the last reference to the timer and, with it, this callback.
        auto it = std::find_if(m_pending.begin(), m_pending.end(), [raw](const Ref<Timer>& p) { return p.get() == raw; });
        if (it != m_pending.end()) m_pending.erase(it);
    });
    t->start();
    m_pending.push_back(t);
    return true;
}

void DesktopNotifier::cancelAll()
{
    // Clearing the list only drops references, so each timer is stopped first.
    for (auto& t : m_pending) t->stop();
    m_pending.clear();
}

void DesktopNotifier::setBadge(int number)
{
    if (number != 0) trace("badge " + std::to_string(number) + " (no badge on the desktop)");
}

} // namespace plat
