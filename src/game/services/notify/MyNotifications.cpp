#include "game/services/notify/MyNotifications.h"

#include "platform/device/LocalNotifier.h"

namespace {
MyNotifications* g_instance = nullptr;

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
} // namespace

MyNotifications::MyNotifications(plat::LocalNotifier& notifier, std::string manufacturer)
    : m_notifier(notifier), m_manufacturer(std::move(manufacturer))
{
    // Only the phone systems (and the desktop standing in for them) have a service.
    bool known = has(m_manufacturer, "iOS") || has(m_manufacturer, "Android") || has(m_manufacturer, "Linux");
    _isSupported = known && m_notifier.isSupported();
    g_instance = this;
}

MyNotifications::~MyNotifications()
{
    if (g_instance == this)
        g_instance = nullptr;
}

MyNotifications* MyNotifications::getInstance() { return g_instance; }

bool MyNotifications::reserveLocalPush(const std::string& appName, int sec, const std::string& text)
{
    if (!_isSupported || sec <= 0 || appName.empty() || text.empty())
        return false;
    plat::LocalNotification n;
    n.id = nextNotificationsID;
    n.delaySeconds = sec;
    n.alert = appName;
    // iOS shows the text as title and body; the others put the app name on top.
    n.title = has(m_manufacturer, "iOS") ? text : appName;
    n.body = text;
    n.payload = "{\"id\":" + std::to_string(nextNotificationsID) + ",\"type\":\"delayed\"}";
    if (!m_notifier.schedule(n))
        return false;
    ++nextNotificationsID;
    return true;
}

void MyNotifications::resetLocalPush()
{
    if (!_isSupported)
        return;
    m_notifier.cancelAll();
    if (has(m_manufacturer, "iOS"))
        m_notifier.setBadge(0);
    nextNotificationsID = 1;
}
