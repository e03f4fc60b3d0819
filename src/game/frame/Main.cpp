#include "game/frame/Main.h"

#include "game/data/MasterTexts.h"
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Base_pop.h"
#include "game/frame/BitmapDataMaster.h"
#include "game/frame/MainShori.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SceneController.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/StartScene.h"
#include "game/phenomena/PhenomenonSymbols.h"
#include "game/popups/BagNoticeSymbols.h"
#include "game/popups/LocationNoticeSymbols.h"
#include "game/popups/StoryOrderCardSymbols.h"
#include "game/scenes/LocationSymbols.h"
#include "game/scenes/NoteSymbols.h"
#include "game/scenes/SceneSymbols.h"
#include "game/scenes/WidgetContext.h"
#include "game/scenes/WidgetSymbols.h"
#include "game/services/ServiceSymbols.h"
#include "game/services/ads/AdManager.h"
#include "game/services/notify/KvPushIOS.h"
#include "game/services/notify/MyDB.h"
#include "game/services/notify/MyNotifications.h"
#include "game/services/share/MyTweet.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/LocalNotifier.h"
#include "platform/device/NativeExtensions.h"
#include "platform/device/PushRegistrar.h"
#include "platform/net/Browser.h"
#include "platform/display/Stage.h"
#include "platform/symbols/SymbolLibrary.h"

#include <filesystem>

namespace {

Main* g_instance = nullptr;

const char* const kScenes[] = {"StartScene", "TitleScene", "GameScene", "MapScene", "LocationScene", "NoteScene"};

bool hasPart(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

} // namespace

plat::Ref<Main> Main::create(MainSetup setup) { return plat::adopt(new Main(std::move(setup))); }

Main::Main(MainSetup setup) : m_setup(std::move(setup)) {}

Main* Main::getInstance() { return g_instance; }

// The children (scenes, shared pop-ups, curtain) outlive the services by a
// moment: the container base releases them after these members are gone, so
// their destructors must not reach the services. Nothing may be detached here
// (a removal event would take a new reference to this dying object).
Main::~Main()
{
    sceneController.reset();
    if (g_instance == this) {
        g_instance = nullptr;
        WidgetContext::current() = WidgetContext{};
    }
}

void Main::registerSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<StartScene>("StartScene");
    registerWidgetSymbols(library);
    bindSceneSymbols(library);
    bindServiceSymbols(library);
    registerNotebookSymbols(library);
    bindPhenomenonSymbols(library);
    bindStoryOrderCardSymbols(library);
    bindLocationSymbols(library);
    bindBagNoticeSymbols(library);
    bindLocationNoticeSymbols(library);
}

void Main::makeDeviceServices()
{
    plat::HostContext& h = *m_host;
    m_notifier = m_setup.notifier;
    if (!m_notifier) {
        if (h.headless)
            m_notifier = std::make_shared<plat::RecordingNotifier>();
        else
            m_notifier = std::make_shared<plat::DesktopNotifier>(plat::makeDesktopNotificationSink(appName), &h.timers);
    }
    m_pushRegistrar = m_setup.pushRegistrar;
    if (!m_pushRegistrar) {
        // A store of its own keeps the device token out of the game record.
        m_pushStore = h.stores.open("push");
        m_pushRegistrar = std::make_shared<plat::DesktopPushRegistrar>(*m_pushStore, true, &h.timers);
    }
    m_notifications = std::make_unique<MyNotifications>(*m_notifier, h.device.manufacturer);
}

// Named by its class, so input scripts reach its children ("root.TitleScene.start_btn").
plat::Ref<plat::DisplayObject> Main::createScene(const std::string& name)
{
    plat::Ref<plat::DisplayObject> scene = m_host->createSymbol(name);
    if (scene->name().empty())
        scene->setName(name);
    return scene;
}

void Main::start(plat::HostContext& host)
{
    m_host = &host;

    // 1. Field set-up.
    Settings settings = m_setup.settings ? *m_setup.settings : Settings::load();
    domain = settings.domain;
    push_domain = settings.push_domain;
    ad_host_fragment = settings.ad_host_fragment;
    so = host.stores.open(appPrefix);
    push_app_id = "hf-" + appPrefix;
    myDB = std::make_unique<MyDB>(host.http);

    // 2. One application object: a second one stops here.
    if (g_instance && g_instance != this)
        return;
    g_instance = this;
    makeDeviceServices();

    // 3. Stage and device.
    MainShori::_constract(*this);

    // 4. Lifecycle notices. The owner check skips them once this object is gone.
    host.lifecycle.addListener(plat::LifecycleEvent::Activate, [this] { onActivate(); }, plat::OwnerCheck(this));
    host.lifecycle.addListener(plat::LifecycleEvent::Deactivate, [this] { onDeactivate(); }, plat::OwnerCheck(this));
    host.lifecycle.addListener(plat::LifecycleEvent::Exiting, [this] { onExiting(); }, plat::OwnerCheck(this));

    // 5. The master tables: the text fields of the library clip TextMasta (a test may name a folder instead).
    if (m_setup.contentDir.empty()) {
        auto textMasta = plat::Ref<plat::Container>(dynamic_cast<plat::Container*>(host.createSymbol("TextMasta").get()));
        if (!textMasta)
            throw plat::DeveloperError("★ERROR:TextMastaがクリップではない");
        pro = std::make_unique<Pro>(MasterTexts::fromTextMasta(*textMasta), displaynHeight);
    } else {
        pro = std::make_unique<Pro>(MasterTexts::loadDirectory(m_setup.contentDir), displaynHeight);
    }

    // 6. Ads, the maker's own views and the interstitial.
    adManager = std::make_unique<AdManager>(this, domain, appID, appPrefix, vNo, adEnvironment());
    adManager->setOwnViewCallbacks({[this] { call_zengamen_ok(); }, [this] { call_zengamen_ng(); },
                                    [this](int flag) { call_zengamen_stop(flag); },
                                    [this](int flag) { call_appJisha_stop(flag); }});
    adManager->useJishaZengamen();
    adManager->useJishaWall(host.createSymbol("JishaHikei"), host.createSymbol("JishaCloseBtn"), host.createSymbol("JishaTitle"));
    adManager->useInterAdMC();

    // 7. Interstitial thresholds; its triggers only once the player has made progress.
    InterAdMC* inter = adManager->interAdMC();
    inter->setSceneChangeDispCnt(10);
    inter->setSceneChangeDispSec(120);
    inter->setHouchiDispSec(180);
    bool op = so->getInt("op") == 1;
    inter->setSceneChangeOn(op);
    inter->setHouchiOn(op);
    inter->setChudanFukkiOn(op);

    // 8. The seven ad frames.
    ad_fotter = adManager->addFotter(displayWidth, displaynHeight);
    ad_rectan_510 = adManager->addRectangle(510);
    ad_rectan_420 = adManager->addRectangle(420);
    ad_icon = adManager->addIcon(80, "CFD6D4");
    ad_feed1 = adManager->addInFeed(550, 80, "0C1515", "FFFFFF");
    ad_feed2 = adManager->addInFeed(470, 100, "99A39F", "404845");
    ad_wide = adManager->addNativeWide(170, "664219", "FFFFFF");

    // 9. The scene switcher and the six scenes.
    plat::Ref<plat::DisplayObject> curtain = host.createSymbol("Loading");
    auto* loading = dynamic_cast<plat::MovieClip*>(curtain.get());
    if (!loading)
        throw plat::DeveloperError("symbol 'Loading': the loading curtain must be a clip");
    sceneController = std::make_unique<SceneController>(this, adManager.get(), plat::Ref<plat::MovieClip>(loading));
    sceneController->set_fps_ok_per(80);
    sceneController->set_fps_ok_sec(1);
    for (const char* name : kScenes)
        sceneController->registScence(
            name, [this, n = std::string(name)] { return createScene(n); },
            [this, n = std::string(name)] {
                auto* lib = dynamic_cast<plat::SymbolLibrary*>(m_host->symbols);
                return lib && lib->has(n) && lib->isBound(n);
            });
    sceneController->setFpsSource([this] { return fps; });
    sceneController->setPushSupport(so.get(), [this] {
        KvPushIOS::create(push_app_id, push_client_id, push_domain, m_host->device.appDescriptor,
                          m_pushRegistrar.get(), m_host->http)
            ->_regist();
    });

    // 10.-13. Sharing, taps, sound, bitmaps.
    m_extensions = m_setup.extensions;
    if (!m_extensions)
        m_extensions = std::make_shared<plat::DesktopShareExtensions>(
            (std::filesystem::path(host.stores.path()) / "share").string());
    myTW = std::make_unique<MyTweet>(domain, appName, appPrefix, *m_extensions,
                                     ShareDevice{host.device.manufacturer, host.device.osName});
    myClickManager = std::make_unique<MyClickManager>(-0.3);
    soundMaster = std::make_unique<SoundMaster>(host.sound, *so); // applies the stored sound switch
    auto* library = dynamic_cast<plat::SymbolLibrary*>(host.symbols);
    if (!library)
        throw plat::DeveloperError("the game needs the host's symbol library (it runs without assets)");
    bitmapDataMaster = std::make_unique<BitmapDataMaster>(*library, *pro);

    // 14. The save state (its load may switch the interstitial's triggers on).
    SavedataHooks hooks;
    hooks.onFirstProgress = [this] {
        InterAdMC* i = adManager->interAdMC();
        i->setSceneChangeOn(true);
        i->setHouchiOn(true);
        i->setChudanFukkiOn(true);
    };
    hooks.sinsaCheck = [this] { return adManager->sinsaCheck(); };
    hooks.sawattaTime = [this] { return memento_sawattaTime; };
    savedata = std::make_unique<Savedata>(*pro, *so, std::move(hooks)); // loads
    // The widgets are made by the library without arguments and find the services here.
    WidgetContext::current() = WidgetContext{bitmapDataMaster.get(), pro.get(), savedata.get()};

    // 15. First run.
    if (so->getInt("ini") == 0) {
        so->set("ini", 1);
        so->set("op", 0);
        so->set("ed", 0);
        so->set("review", 0);
        so->flush();
    }

    // 16. The reminder switch, stored again at every start.
    setPushNg(so->getInt("pushNg") == 1 ? 1 : 0);

    // 17. The install beacon, until the server has answered once.
    if (so->getInt("install") == 0)
        myDB->_install(domain, appPrefix, *so, hasPart(host.device.manufacturer, "iOS") ? 1 : 2);

    // 18.-19. The first scene, behind a gate of its own.
    sceneController->onetime_set_fps_ok_per(60);
    sceneController->onetime_set_fps_ok_sec(0.1);
    sceneController->toScene("StartScene");

    // 20. The last-touch clock: presses on any child reach the application object.
    addEventListener(plat::EventType::MOUSE_DOWN, [this](plat::Event&) { memento_sawattaTime = plat::clock().sinceStartMs(); });
}

void Main::setPushNg(int v)
{
    m_pushNg = v < 0 ? 0 : v > 1 ? 1 : v;
    so->set("pushNg", m_pushNg);
    so->flush();
}

std::string Main::isOS() const
{
    const std::string& m = m_host ? m_host->device.manufacturer : plat::deviceProfile().manufacturer;
    if (hasPart(m, "iOS"))
        return "iOS";
    if (hasPart(m, "Android"))
        return "Android";
    return "Unknown";
}

// --- shared pop-ups ---------------------------------------------------------------

Base_pop* Main::sharedPop(plat::Ref<Base_pop>& slot, const char* symbol)
{
    if (!slot) {
        plat::Ref<plat::DisplayObject> o = m_host->createSymbol(symbol);
        auto* pop = dynamic_cast<Base_pop*>(o.get());
        if (!pop)
            throw plat::DeveloperError(std::string("symbol '") + symbol + "': a shared pop-up's class must derive from Base_pop");
        slot = plat::Ref<Base_pop>(pop);
        if (slot->name().empty())
            slot->setName(symbol); // input scripts reach it by path ("root.Bag_pop.close_animation")
    }
    if (slot->parent() != this)
        addChild(slot);
    raiseChild(slot.get());
    return slot.get();
}

Base_pop* Main::_setting_btn() { return sharedPop(setting_pop, "Setting_pop"); }
Base_pop* Main::callException_pop() { return sharedPop(except_pop, "Except_pop"); }
Base_pop* Main::_bag_btn() { return sharedPop(bag_pop, "Bag_pop"); }
Base_pop* Main::call_OrderDetailPop() { return sharedPop(order_detail_pop, "Order_Detail_pop"); }

void Main::releaseSharedPops(const plat::DisplayObject* scene)
{
    for (plat::Ref<Base_pop>* slot : {&setting_pop, &except_pop, &bag_pop, &order_detail_pop})
        if (*slot && (*slot)->myUser.is(scene))
            (*slot)->_remove();
}

void Main::closeSharedPops()
{
    for (plat::Ref<Base_pop>* slot : {&setting_pop, &except_pop, &bag_pop, &order_detail_pop}) {
        if (!*slot)
            continue;
        plat::Ref<Base_pop> pop = *slot; // its close may drop references
        if (pop->startFlg == 1)
            pop->_stop();
        pop->myUser.clear();
    }
}

// --- ads ----------------------------------------------------------------------------

// The services the ads reach; the tap layer and the sound table come later in
// the start-up, so they are looked up when used.
AdEnvironment Main::adEnvironment()
{
    plat::HostContext& h = *m_host;
    AdEnvironment env;
    env.timers = &h.timers;
    env.http = &h.http;
    // A headless run never starts the desktop's browser.
    if (h.headless)
        env.browser = &headlessBrowser();
    env.openStore = [&h](const std::string& name) { return h.stores.open(name); };
    env.suspended = [this] { return chudanFlg == 1; };
    if (h.symbols)
        env.createSymbol = [&h](const std::string& name) { return h.createSymbol(name); };
    env.clicks = [this] { return myClickManager.get(); };
    env.chudanBGM = [this] { if (soundMaster) soundMaster->chudanBGM(); };
    env.rePlayBGM = [this] { if (soundMaster) soundMaster->rePlayBGM(); };
    env.fps = [this] { return fps; };
    env.displayWidth = displayWidth;
    env.displaynHeight = displaynHeight;
    env.adHostFragment = ad_host_fragment;
    return env;
}

plat::RecordingBrowser& Main::headlessBrowser()
{
    static plat::RecordingBrowser browser;
    return browser;
}


void Main::_jisha_btn() { adManager->_start_jishaWall(); }
void Main::call_zengamen_stop(int) { adManager->_adActiveAll(); }
void Main::call_zengamen_ng() { adManager->_adActiveAll(); }
void Main::call_appJisha_stop(int) { adManager->_adActiveAll(); }

// --- lifecycle ------------------------------------------------------------------------

void Main::onDeactivate()
{
    MainShori::_chudan(*this);
    m_notifications->resetLocalPush();
    if (m_pushNg == 1)
        return;
    reserveReminder();
}

void Main::reserveReminder()
{
    int delay = MainShori::reminderDelay(savedata->getCalcRePopCompleteSec());
    if (delay == 0)
        return;
    m_notifications->reserveLocalPush(appName, delay, savedata->orderNo() != 0 ? kReminderOrderOpen : kReminderNoOrder);
}

void Main::onActivate()
{
    m_notifications->resetLocalPush();
    if (chudanFlg == 0)
        return;
    MainShori::_active(*this);
}

void Main::onExiting() { MainShori::_exit(*this); }
