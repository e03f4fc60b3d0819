#include "GameLaunch.h"

#include "platform/device/LocalNotifier.h"
#include "platform/device/PushRegistrar.h"
#include "platform/display/Stage.h"

namespace {

const plat::HostAssets& shippedAssets()
{
    // Built on the first call and kept until the process ends, so later launches reuse the loaded
    // assets.
    static plat::HostAssets assets =
        plat::loadHostAssets(std::string(WELL_SOURCE_DIR) + "/assets", &Main::registerSymbols, false);
    return assets;
}

} // namespace

GameLaunch::GameLaunch(const std::string& storeDir, uint64_t seed, int64_t wallClockMs)
{
    plat::HeadlessOptions o;
    o.assets = shippedAssets();
    o.seed = seed;
    o.wallClockMs = wallClockMs;
    o.storeDir = storeDir;
    o.device = plat::DeviceProfile::preset("Linux-640x960");
    m_host = std::make_unique<plat::HeadlessHost>(std::move(o));
    MainSetup setup;
    setup.settings = Settings{};
    setup.notifier = std::make_shared<plat::RecordingNotifier>();
    setup.pushRegistrar = std::make_shared<plat::RecordingPushRegistrar>();
    // The setup is captured by value, so the factory does not depend on this constructor's locals.
    // m_main is a plain pointer set inside the factory; the returned Ref hands the object to the
    // host, so main() must not be used once the host is gone.
    m_host->start([this, setup] {
        plat::Ref<Main> m = Main::create(setup);
        m_main = m.get();
        return plat::Ref<plat::DisplayObject>(m);
    });
}

GameLaunch::~GameLaunch() = default;

const plat::HostAssets& GameLaunch::assets() const { return shippedAssets(); }

bool GameLaunch::runUntil(const std::function<bool()>& pred, int max)
{
    // The condition is tested after a frame, not before the first one, so a max of 0 gives false
    // even if it already holds.
    for (int i = 0; i < max && !m_host->ended(); ++i) {
        m_host->runFrames(1);
        if (pred())
            return true;
    }
    return false;
}

plat::DisplayObject* GameLaunch::find(const std::string& path) const { return m_host->stage().findByPath(path); }

bool GameLaunch::shown(const std::string& path) const
{
    plat::DisplayObject* o = find(path);
    if (!o)
        return false;
    // One hidden ancestor hides the object, so its own flag is not enough.
    for (plat::DisplayObject* p = o; p; p = p->parent()) {
        if (!p->visible())
            return false;
        if (p == &m_host->stage())
            break;
    }
    plat::Rect b = o->getBounds(&m_host->stage());
    // Only the sides are tested, against a stage 640 wide: an object 100 wide at x -100 or at x
    // 640 counts as off, at x -99 as shown. Its height on the stage is not looked at.
    return b.width > 0 && b.height > 0 && b.x + b.width > 0 && b.x < 640;
}

bool GameLaunch::tapWhenShown(const std::string& path, int max)
{
    // Looking before waiting spares a frame when the object is already there.
    if (!shown(path) && !runUntil([&] { return shown(path); }, max))
        return false;
    m_host->tap(path);
    m_host->runFrames(1);
    return true;
}

void GameLaunch::quit()
{
    if (m_host->ended())
        return;
    // Deactivation goes first, so the game meets the events in the order of an app sent to the
    // background and then closed.
    m_host->notify(plat::LifecycleEvent::Deactivate);
    m_host->notify(plat::LifecycleEvent::Exiting);
}
