#pragma once
// The application object: the root clip of the display and the only owner of
// the game's services. It holds the settings and the values every part of the
// game shares, builds the services in a fixed order at start-up, owns the four
// pop-ups that several scenes share, keeps the time of the last touch and
// turns the platform's lifecycle notices into suspension, resumption and exit
// (MainShori). Everything else reaches it through getInstance().
#include "game/frame/Settings.h"
#include "platform/core/Version.h"
#include "platform/display/MovieClip.h"
#include "platform/host/Application.h"
#include "platform/store/PersistentStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class LocalNotifier;
class NativeExtensions;
class RecordingBrowser;
class PushRegistrar;
class SymbolLibrary;
} // namespace plat

class Ad;
class AdManager;
struct AdEnvironment;
class Base_pop;
class BitmapDataMaster;
class MyClickManager;
class MyDB;
class MyNotifications;
class MyTweet;
class Pro;
class Savedata;
class SceneController;
class SoundMaster;

/** What the host cannot lend the application object; tests replace these. */
struct MainSetup {
    /** Empty: Settings::load() (the config file and the environment). */
    std::optional<Settings> settings;
    /** Empty: the desktop's notifications in a window, a recording fake headless (nothing pops up). */
    std::shared_ptr<plat::LocalNotifier> notifier;
    /** Empty: the desktop registrar, its token kept in the store "push". */
    std::shared_ptr<plat::PushRegistrar> pushRegistrar;
    /** Empty: <assets>/content, where the master tables and scripts are. */
    std::string contentDir;
    /** Empty: the desktop share extension, writing into "share" beside the stores. */
    std::shared_ptr<plat::NativeExtensions> extensions;
};

class Main : public plat::MovieClip, public plat::Application {
public:
    static plat::Ref<Main> create(MainSetup setup = {});
    ~Main() override;

    /** The application object; set first thing at start-up, null before and after it lives. */
    static Main* getInstance();

    /** The start-up, in its fixed order (see Main.cpp). */
    void start(plat::HostContext& host) override;

    /** Binds the game's classes to their library symbols. */
    static void registerSymbols(plat::SymbolLibrary& library);

    // --- settings (fixed at build time, hosts from Settings) -----------------------
    std::string domain;
    int appID = 100;
    std::string appName = "霞野の祠";
    std::string appPrefix = "omu";
    std::string vNo = plat::appVersion();
    std::string push_domain;
    std::string push_client_id = "1";
    std::string push_app_id;
    std::string ad_host_fragment;
    static constexpr int stageWidth = 640;
    static constexpr int stageHeight = 960;

    // --- shared state --------------------------------------------------------------
    /** Nominal frame rate: the running rate taken at start-up and at suspension, restored at resumption. */
    int fps = 24;
    int displayWidth = 640;
    int displaynHeight = 960;
    /** 1 from a suspension to the next resumption. */
    int chudanFlg = 0;
    int selectLocateNo = 0;
    /** Milliseconds since start of the latest press anywhere on the application. */
    int64_t memento_sawattaTime = 0;
    int pushNg() const { return m_pushNg; }
    /** Clamps to 0..1, stores under pushNg and flushes. */
    void setPushNg(int v);

    // --- services (each made once at start-up, kept for the whole run) -----------------
    std::unique_ptr<plat::PersistentStore> so;
    std::unique_ptr<MyDB> myDB;
    std::unique_ptr<Pro> pro;
    std::unique_ptr<AdManager> adManager;
    Ad* ad_fotter = nullptr;
    Ad* ad_rectan_510 = nullptr;
    Ad* ad_rectan_420 = nullptr;
    Ad* ad_icon = nullptr;
    Ad* ad_feed1 = nullptr;
    Ad* ad_feed2 = nullptr;
    Ad* ad_wide = nullptr;
    std::unique_ptr<SceneController> sceneController;
    std::unique_ptr<MyTweet> myTW;
    std::unique_ptr<MyClickManager> myClickManager;
    std::unique_ptr<BitmapDataMaster> bitmapDataMaster;
    std::unique_ptr<Savedata> savedata;

    std::unique_ptr<SoundMaster> soundMaster;

    MyNotifications* notifications() const { return m_notifications.get(); }
    plat::HostContext& host() const { return *m_host; }

    // --- the four shared pop-ups: made on first call, raised to the top on every call ------
    Base_pop* _setting_btn();
    Base_pop* callException_pop();
    Base_pop* _bag_btn();
    Base_pop* call_OrderDetailPop();
    /** The shared phenomenon player if made (not raised, not made). */
    Base_pop* sharedExceptPlayer() const { return except_pop.get(); }
    /** Gives _remove to every shared pop-up whose myUser is the scene (a leaving scene's _delete). */
    void releaseSharedPops(const plat::DisplayObject* scene);
    /** Closes every open shared pop-up and clears its user (the return to the title). */
    void closeSharedPops();

    /** Opens the maker's own app wall (the scenes' app-wall buttons). */
    void _jisha_btn();
    /** "iOS", "Android" or "Unknown", from the device's manufacturer. */
    std::string isOS() const;

    /** Where ad links go in a headless run (recorded, never opened). */
    static plat::RecordingBrowser& headlessBrowser();

    // Callbacks of the own full-screen ad and app wall.
    void call_zengamen_ok() {}
    void call_zengamen_stop(int flag);
    void call_zengamen_ng();
    void call_appJisha_stop(int flag);

    // Lifecycle notices (the host's activate, deactivate and exiting).
    void onDeactivate();
    void onActivate();
    void onExiting();

    /** The reminder texts: an order open, or none. */
    static constexpr const char* kReminderOrderOpen = "はやく持っておいで･･･。";
    static constexpr const char* kReminderNoOrder = "ボクは必要ないのかい････？";

private:
    explicit Main(MainSetup setup);
    Base_pop* sharedPop(plat::Ref<Base_pop>& slot, const char* symbol);
    plat::Ref<plat::DisplayObject> createScene(const std::string& name);
    void makeDeviceServices();
    AdEnvironment adEnvironment();
    void reserveReminder();

    MainSetup m_setup;
    plat::HostContext* m_host = nullptr;
    int m_pushNg = 0;
    std::unique_ptr<plat::PersistentStore> m_pushStore;
    std::shared_ptr<plat::LocalNotifier> m_notifier;
    std::shared_ptr<plat::PushRegistrar> m_pushRegistrar;
    std::shared_ptr<plat::NativeExtensions> m_extensions;
    std::unique_ptr<MyNotifications> m_notifications;
    plat::Ref<Base_pop> setting_pop, except_pop, bag_pop, order_detail_pop;
};
