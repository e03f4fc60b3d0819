#pragma once
// The one local-notification service of the game: the reminder scheduled when
// the app goes to the background, and the cancel of pending ones. The
// application object makes it at start-up with the platform's notifier and
// the device's manufacturer; getInstance() reaches it from then on.
#include <memory>
#include <string>

namespace plat { class LocalNotifier; }

class MyNotifications {
public:
    /** Becomes the instance getInstance() answers until it is destroyed. */
    MyNotifications(plat::LocalNotifier& notifier, std::string manufacturer);
    ~MyNotifications();
    MyNotifications(const MyNotifications&) = delete;
    MyNotifications& operator=(const MyNotifications&) = delete;

    /** The service the application object made; null before start-up. */
    static MyNotifications* getInstance();

    /** Schedules one notification after sec seconds; true when it was scheduled. */
    bool reserveLocalPush(const std::string& appName, int sec, const std::string& text);
    /** Cancels every pending notification (and clears the badge on iOS). */
    void resetLocalPush();
    bool isSupported() const { return _isSupported; }

    int nextNotificationsID = 1;

private:
    plat::LocalNotifier& m_notifier;
    std::string m_manufacturer;
    bool _isSupported = false;
};
