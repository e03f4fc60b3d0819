#include "GameRun.h"

#include <chrono>
#include <thread>

#include "game/frame/Base_pop.h"
#include "platform/display/Stage.h"
#include "platform/host/HostAssets.h"
#include "platform/symbols/SymbolLibrary.h"

#include <algorithm>

namespace {

/** A shared pop-up as the four of the application object behave (they stay usable after _remove). */
class TestSharedPop : public Base_pop {
public:
    // Stops the clip and drops its user but does not dispose of the pop-up, so the next scene can
    // open it again.
    void _remove() override
    {
        to_stop();
        myUser.clear();
    }
};

// Stand-in art of the shared pop-ups that the game has no art of yet.
std::string standInPopupArt(const std::vector<std::string>& pops)
{
    // The dim reaches 100 beyond a 640 x 960 stage on every side: 640 + 200 = 840 wide, 960 + 200
    // = 1160 high.
    std::string art = R"({ "format": 1, "symbols": {
    "TestPopDim": { "kind": "shape", "draw": [ { "fill": "#000000" }, { "rect": [-100, -100, 840, 1160] } ] })";
    // Each entry brings its own leading comma, so the text stays valid JSON for any number of
    // pop-ups.
    for (const std::string& pop : pops)
        art += ",\n    \"" + pop + R"(": { "kind": "clip", "frames": 4, "layers": [ { "symbol": "TestPopDim", "name": "_bg", "alpha": 0.5 } ] })";
    return art + "\n} }";
}

// One library for the whole test run: loading the art once keeps each run cheap.
const plat::HostAssets& gameAssets()
{
    // The lambda runs on the first call only; later games get the same assets.
    static plat::HostAssets assets = [] {
        plat::HostAssets a = plat::loadHostAssets(std::string(WELL_SOURCE_DIR) + "/assets", &Main::registerSymbols, false);
        std::vector<std::string> missing;
        for (const char* pop : {"Setting_pop", "Except_pop", "Bag_pop", "Order_Detail_pop"})
            if (!a.symbols->has(pop))
                missing.push_back(pop);
        if (missing.empty())
            return a; // the game's own pop-ups are there
        a.symbols->loadText(standInPopupArt(missing), "test-popups.json");
        // Only pop-ups without art are bound to the test class, so the game's own keep their real
        // behaviour.
        for (const std::string& pop : missing)
            a.symbols->bindClass<TestSharedPop>(pop);
        return a;
    }();
    return assets;
}

} // namespace

GameRun::GameRun(GameRunOptions options)
    : m_notifier(std::make_shared<plat::RecordingNotifier>()), m_push(std::make_shared<plat::RecordingPushRegistrar>()),
      m_extensions(std::make_shared<plat::RecordingExtensions>())
{
    plat::HeadlessOptions o;
    o.assets = gameAssets();
    o.device = plat::DeviceProfile::preset(options.device);
    o.storeDir = options.storeDir;
    o.input = std::move(options.input);
    o.screenshots = std::move(options.screenshots);
    m_host = std::make_unique<plat::HeadlessHost>(std::move(o));
    MainSetup setup;
    setup.settings = options.settings;
    setup.notifier = m_notifier;
    setup.pushRegistrar = m_push;
    setup.extensions = m_extensions;
    setup.contentDir = options.contentDir;
    // setup is captured by value, so the factory does not depend on this constructor's locals. The
    // returned Ref passes Main to the host; m_main merely points at it.
    m_host->start([this, setup] {
        plat::Ref<Main> m = Main::create(setup);
        m_main = m.get();
        return plat::Ref<plat::DisplayObject>(m);
    });
}

GameRun::~GameRun() = default;

std::vector<std::string> GameRun::sharedTexts() const
{
    std::vector<std::string> out;
    // A share call without arguments, or whose first argument is no string, is skipped.
    for (const auto& c : m_extensions->calls)
        if ((c.function == "tweet" || c.function == "tweetWithTextImage") && !c.args.empty())
            if (auto* t = std::get_if<std::string>(&c.args[0]))
                out.push_back(*t);
    return out;
}

void GameRun::frames(int n) { m_host->runFrames(n); }

// The limit is real time, not frames, because replies come from outside the frame loop; the short
// sleep gives them a chance to arrive.
bool GameRun::waitUntil(const std::function<bool()>& pred, int maxMs)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < until) {
        m_host->runFrames(1);
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool GameRun::runUntil(const std::function<bool()>& pred, int max)
{
    for (int i = 0; i < max; ++i) {
        m_host->runFrames(1);
        if (pred())
            return true;
    }
    return false;
}

bool GameRun::finishChange(int max)
{
    // Both parts are needed: a scene may already have started while the curtain is still on the
    // display.
    return runUntil([this] { return scenes().isStarted() && !scenes().curtain()->parent(); }, max);
}

void GameRun::suspend()
{
    m_suspendedAtMs = m_host->clock().wallMs();
    m_host->notify(plat::LifecycleEvent::Deactivate);
}

void GameRun::resume(int secondsAway)
{
    // Frames run while away also move the wall clock: count from the stored second.
    int64_t at = (m_suspendedAtMs / 1000 + secondsAway) * 1000;
    m_host->clock().setWallMs(std::max(at, m_host->clock().wallMs()));
    m_host->notify(plat::LifecycleEvent::Activate);
}

std::vector<plat::DisplayObject*> GameRun::scenesOnDisplay() const
{
    std::vector<plat::DisplayObject*> out;
    for (auto& c : m_main->children())
        if (dynamic_cast<IFScene*>(c.get()))
            out.push_back(c.get());
    return out;
}

bool GameRun::started(const std::string& sceneClass) const
{
    return scenes().isStarted() && scenes().currentClass() == sceneClass;
}

void GameRun::registerLogScene(const std::string& sceneClass, std::vector<std::string>* log)
{
    scenes().registScence(sceneClass, [sceneClass, log] { return plat::Ref<plat::DisplayObject>(plat::adopt(new LogScene(sceneClass, log))); });
}
