/*
 * Joins the stage, tweens, sound, stores and renderer into one running application for a host. The
 * constructor wires the services, input and drawing into the FrameLoop and fills the HostContext
 * that startApplication() hands to the app. Pointer actions wait in m_pointer until the frame's
 * input step, where a web view gets the first claim on them and the stage's router the rest.
 * Drawing first brings the web view pictures up to date, then renders the stage into m_frame,
 * which the presenter and the screenshots use.
 */
#include "platform/host/HostCore.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Random.h"
#include "platform/device/WebView.h"
#include "platform/device/WebViewDisplay.h"
#include "platform/display/Event.h"
#include "platform/display/InputRouter.h"
#include "platform/net/HttpClient.h"
#include "platform/timer/Timer.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

// Gives an object or throws, so callers need no null check.
Ref<DisplayObject> HostContext::createSymbol(const std::string& name) const
{
    if (!symbols)
        throw DeveloperError("symbol '" + name + "': the host runs without a symbol library");
    Ref<DisplayObject> o = symbols->createSymbol(name);
    if (!o)
        throw DeveloperError("symbol '" + name + "': not in the library");
    return o;
}

void reportFrameShown()
{
    // Shared by the whole process: a second host reports nothing, and the flag is set even when
    // the environment variable is absent.
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    if (const char* v = std::getenv("WELL_REPORT_FIRST_FRAME"); v && *v) {
        std::fputs("well: first frame shown\n", stderr);
        std::fflush(stderr);
    }
}

static const char* eventTypeOf(LifecycleEvent e)
{
    switch (e) {
    case LifecycleEvent::Activate: return EventType::ACTIVATE;
    case LifecycleEvent::Deactivate: return EventType::DEACTIVATE;
    case LifecycleEvent::Exiting: return EventType::EXITING;
    }
    return EventType::ACTIVATE;
}

HostCore::HostCore(HostSetup setup)
    : m_device(std::move(setup.device)),
      m_assetsDir(std::move(setup.assetsDir)),
      m_symbols(std::move(setup.symbols)),
      m_stage(Stage::create(kStageWidth, kStageHeight)),
      m_stores(setup.storeDir),
      m_frame(kStageWidth, setup.stageHeight),
      m_loop(*m_stage, m_tweens)
{
    if (!setup.audio)
        throw DeveloperError("HostCore: no audio backend");
    m_sound = std::make_unique<SoundSystem>(std::move(setup.audio), std::move(setup.sounds));
    // A taller screen shows the stage centred, the art's margins above and below it.
    m_renderer.setViewOffset({0, (setup.stageHeight - kStageHeight) / 2.0});
    m_lifecycle.setKeepAwakeHandler([this](bool on) { m_stage->setKeepAwake(on); });

    // The display told to the app can be wider than the 640-wide frame: a 1024 x 768 screen gives
    // 1280 x 960.
    DisplaySize display = adaptDisplay(m_device.screenWidth, m_device.screenHeight, m_device.osName);
    m_context.reset(new HostContext{*m_stage, m_tweens, m_lifecycle, *m_sound, timers(), httpClient(), m_stores,
                                    plat::clock(), plat::random(), m_symbols.get(), m_device, display, m_assetsDir, setup.headless});

    // The fixed order; FrameLoop runs the frame events itself.
    m_loop.addService([this] { m_sound->update(); });
    m_loop.addService([] { timers().update(); });
    m_loop.addService([] { httpClient().poll(); });
    m_loop.setInput([this] { deliverInput(); });
    // The web layer must be in place before the stage is drawn, or a newly attached view would
    // show a frame late.
    m_loop.setRender([this] {
        syncWebViews();
        render();
    });
}

HostCore::~HostCore()
{
    // Callbacks of the process-wide services may refer to this host's objects.
    timers().stopAll();
    httpClient().cancelAll();
    m_sound->stopAll();
    if (m_root)
        m_root->removeFromParent();
    m_tweens.killAll();
}

void HostCore::startApplication(const AppFactory& make)
{
    if (m_root)
        throw DeveloperError("HostCore: the application was started already");
    Ref<DisplayObject> root = make();
    auto* app = dynamic_cast<Application*>(root.get());
    if (!app)
        throw DeveloperError("HostCore: the application object does not implement plat::Application");
    if (root->name().empty())
        root->setName("root");
    // Kept and put on the stage before start(), so the app can already reach its surroundings. If
    // start() throws, the destructor still removes the root and a second start is refused.
    m_root = root;
    m_stage->addChild(root);
    app->start(*m_context);
}

void HostCore::notify(LifecycleEvent e)
{
    // Lifecycle handlers hear of the change before the stage's event listeners do.
    m_lifecycle.notify(e);
    Event ev(eventTypeOf(e));
    m_stage->dispatchEvent(ev);
}

Point HostCore::pointOf(const std::string& path, const std::string& origin) const
{
    DisplayObject* o = m_stage->findByPath(path);
    if (!o)
        throw DeveloperError(origin + ": no display object at '" + path + "' on the stage");
    // Aims at the middle of the bounds: x 100 and width 40 give 120. An object with empty bounds
    // is represented by its own origin instead.
    Rect b = o->getBounds(m_stage.get());
    if (b.isEmpty())
        return o->localToGlobal({0, 0});
    return {b.x + b.width / 2, b.y + b.height / 2};
}

// Tests the same point a tap by path would use. The hit may land on a descendant, so the walk goes
// up through the parents; something else covering that point makes the answer false.
bool HostCore::takesTaps(const std::string& path) const
{
    DisplayObject* o = m_stage->findByPath(path);
    if (!o)
        return false;
    Point p = pointOf(path, "");
    // Invisible objects and their children are never hit.
    for (DisplayObject* d = m_stage->input().hitTarget(p.x, p.y); d; d = d->parent())
        if (d == o)
            return true;
    return false;
}

void HostCore::deliverInput()
{
    std::vector<PointerAction> actions;
    // Input queued by a handler during delivery lands in the emptied member and waits for the next
    // frame, leaving the list being walked untouched.
    actions.swap(m_pointer);
    InputRouter& router = m_stage->input();
    for (PointerAction& a : actions) {
        Point p{a.x, a.y};
        // Resolved only when its turn comes, so it sees what earlier actions of this frame
        // changed.
        if (!a.path.empty())
            p = pointOf(a.path, a.origin.empty() ? std::string("input") : a.origin);
        // A web view lies over the stage, as a phone's native view does: it takes the touches inside it.
        if (a.phase == PointerAction::Phase::Down || a.phase == PointerAction::Phase::Tap) {
            if (WebView::routeTap(p)) {
                m_pressInWebView = a.phase == PointerAction::Phase::Down;
                continue;
            }
        } else if (m_pressInWebView) {
            // A press that began in a web view keeps its moves from the stage wherever they go;
            // the release or cancel is swallowed too and ends the hold. A tap has no later
            // release, so it starts no hold.
            if (a.phase != PointerAction::Phase::Move)
                m_pressInWebView = false;
            continue;
        }
        switch (a.phase) {
        case PointerAction::Phase::Down: router.pointerDown(p.x, p.y, a.pointerId); break;
        case PointerAction::Phase::Move: router.pointerMove(p.x, p.y, a.pointerId); break;
        case PointerAction::Phase::Up: router.pointerUp(p.x, p.y, a.pointerId); break;
        // Both halves are delivered in the same frame.
        case PointerAction::Phase::Tap:
            router.pointerDown(p.x, p.y, a.pointerId);
            router.pointerUp(p.x, p.y, a.pointerId);
            break;
        case PointerAction::Phase::Cancel: router.cancel(); break;
        }
    }
}

void HostCore::syncWebViews()
{
    auto views = WebView::attachedViews();
    if (views.empty() && !m_webLayer)
        return;
    if (!m_webLayer) {
        m_webLayer = Container::create();
        m_webLayer->setName("webViews");
        // The pictures must not catch hits on the stage, since touches on web views are routed in
        // deliverInput.
        m_webLayer->setMouseChildren(false);
        m_webLayer->setMouseEnabled(false);
    }
    // Drop pictures of views that were detached, then add the new ones in attach order.
    for (int i = m_webLayer->numChildren() - 1; i >= 0; --i) {
        // The cast relies on this method being the one that fills the layer, with WebViewDisplay
        // objects only. Counting down keeps the remaining indices right after a removal.
        auto* d = static_cast<WebViewDisplay*>(m_webLayer->getChildAt(i));
        bool still = false;
        for (auto& v : views)
            still = still || v.get() == d->view();
        if (!still)
            m_webLayer->removeChildAt(i);
    }
    for (auto& v : views) {
        bool shown = false;
        for (auto& c : m_webLayer->children())
            shown = shown || static_cast<WebViewDisplay*>(c.get())->view() == v.get();
        if (!shown)
            m_webLayer->addChild(WebViewDisplay::create(v));
    }
    // The empty layer leaves the stage but is kept for the next view.
    if (m_webLayer->numChildren() == 0) {
        m_webLayer->removeFromParent();
        return;
    }
    // Added again only if it is off the stage or something now lies above it, so the web views
    // stay on top of whatever the app adds.
    if (m_webLayer->parent() != m_stage.get() || m_stage->getChildIndex(m_webLayer.get()) != m_stage->numChildren() - 1)
        m_stage->addChild(m_webLayer);
}

void HostCore::render()
{
    if (!m_drawEachFrame)
        return;
    bool rendered = m_renderer.renderIfChanged(*m_stage, m_frame);
    m_renderedOnce = m_renderedOnce || rendered;
    // Called even when nothing was redrawn, with false, so the presenter can decide whether to
    // show the old picture again.
    if (m_presenter)
        m_presenter(rendered);
}

void HostCore::writeScreenshot(const std::filesystem::path& file)
{
    // When frames are not drawn as they run, the picture is brought up to date here on demand.
    // Otherwise m_frame already holds the last drawing, and a render is forced only if there has
    // been none yet.
    if (!m_drawEachFrame) {
        m_renderer.renderIfChanged(*m_stage, m_frame);
        m_renderedOnce = true;
    } else if (!m_renderedOnce) {
        m_renderer.render(*m_stage, m_frame);
        m_renderedOnce = true;
    }
    m_frame.writePNG(file.string());
}

} // namespace plat
