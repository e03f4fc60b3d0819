#pragma once
// What a host runs: an application object (the game's Main) that is the root
// display object and implements Application, and what the host lends it.
#include "platform/core/Ref.h"
#include "platform/host/DisplayAdaptation.h"

#include <filesystem>
#include <functional>
#include <string>

namespace plat {

class AppLifecycle;
class Clock;
class DisplayObject;
class HttpClient;
class Random;
class SoundSystem;
class Stage;
class StoreDirectory;
class SymbolFactory;
class TimerManager;
class TweenManager;
struct DeviceProfile;

/** The host's services, valid from start() until the host ends. */
struct HostContext {
    Stage& stage;
    TweenManager& tweens;
    /** Activate, deactivate and exiting notices (also dispatched on the stage as events); exit(code) ends the host. */
    AppLifecycle& lifecycle;
    SoundSystem& sound;
    TimerManager& timers;
    HttpClient& http;
    const StoreDirectory& stores;
    Clock& clock;
    Random& random;
    /** The library symbols; null when the host runs without assets. */
    SymbolFactory* symbols;
    const DeviceProfile& device;
    /** The device's screen in stage units, adapted to its proportions. */
    DisplaySize display;
    std::filesystem::path assetsDir;
    bool headless;

    /** A library symbol by class name; throws DeveloperError when there is no library or no such symbol. */
    Ref<DisplayObject> createSymbol(const std::string& name) const;
};

class Application {
public:
    virtual ~Application() = default;
    /** Called once with the application object on the stage, before the first frame. */
    virtual void start(HostContext& host) = 0;
};

/** Makes the application object: a display object that also implements Application. */
using AppFactory = std::function<Ref<DisplayObject>()>;

} // namespace plat
