#pragma once
// What the ad layer borrows from the application: web views, timers, the
// system browser, stores, the library's clips, the tap layer, the music and
// the device display. Each empty entry has a harmless default, so a test sets
// only what it looks at; the application object fills them all.
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class BrowserOpener;
class DisplayObject;
class HttpClient;
class PersistentStore;
class TimerManager;
class WebView;
} // namespace plat

class MyClickManager;

struct AdEnvironment {
    /** A new web view; empty: the desktop's HTTP web view. */
    std::function<plat::Ref<plat::WebView>()> makeWebView;
    /** Null: the process-wide ones. */
    plat::TimerManager* timers = nullptr;
    plat::HttpClient* http = nullptr;
    plat::BrowserOpener* browser = nullptr;
    /** Opens a named persistent store; empty: a store in memory. */
    std::function<std::unique_ptr<plat::PersistentStore>(const std::string& name)> openStore;
    /** Whether the application is suspended (its chudanFlg). */
    std::function<bool()> suspended;
    /** A library clip by name (the interstitial, the full-screen ad, the wall); empty: those views have no art. */
    std::function<plat::Ref<plat::DisplayObject>(const std::string& name)> createSymbol;
    /** The tap layer (made after the ad manager, so asked for when needed). */
    std::function<MyClickManager*()> clicks;
    /** Music suspended and resumed around the idle interstitial. */
    std::function<void()> chudanBGM, rePlayBGM;
    /** The nominal frame rate. */
    std::function<int()> fps;
    /** The device display in stage units. */
    int displayWidth = 640;
    int displaynHeight = 960;
    /** The ad network's host fragment that the maker's own views load inside them (a setting). */
    std::string adHostFragment;
};
