#pragma once
// What both hosts share: the stage and its services, the frame loop in its
// fixed order, the input queue, lifecycle notices, the rendered frame and the
// application object. A host adds only its clock, its input source and its
// presentation.
#include "platform/device/AppLifecycle.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/host/Application.h"
#include "platform/host/FrameLoop.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SoundBank.h"
#include "platform/sound/SoundSystem.h"
#include "platform/store/PersistentStore.h"
#include "platform/tween/TweenManager.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

/** What a host is started with. */
struct HostSetup {
    std::filesystem::path assetsDir;
    std::shared_ptr<SymbolFactory> symbols;
    SoundBank sounds;
    std::unique_ptr<AudioBackend> audio;
    std::string storeDir;
    DeviceProfile device;
    /** The stage's height (640 wide always). */
    int stageHeight = kStageHeight;
    bool headless = true;
};

/** One pointer action waiting for the next input step. */
struct PointerAction {
    enum class Phase { Down, Move, Up, Tap, Cancel };
    Phase phase = Phase::Tap;
    double x = 0, y = 0;
    /** When set, the point is the centre of the object at this instance path (from the stage), found in the input step. */
    std::string path;
    /** Where the action came from, for messages ("input.txt:4"). */
    std::string origin;
    int pointerId = 0;
};

/**
 * Says on stderr that the first frame is shown ("well: first frame shown"),
 * once per process, when $WELL_REPORT_FIRST_FRAME is set: the start-up
 * benchmark times a start by it. Hosts call it after each frame shown.
 */
void reportFrameShown();

class HostCore {
public:
    explicit HostCore(HostSetup setup);
    ~HostCore();
    HostCore(const HostCore&) = delete;
    HostCore& operator=(const HostCore&) = delete;

    /** Makes the application object, adds it to the stage (named "root" unless it has a name) and starts it. */
    void startApplication(const AppFactory& make);
    DisplayObject* root() const { return m_root.get(); }

    /** Queues pointer input for the next frame's input step. */
    void queuePointer(PointerAction a) { m_pointer.push_back(std::move(a)); }
    /** A lifecycle notice, between frames: the lifecycle's listeners, then the stage's event. */
    void notify(LifecycleEvent e);

    /** Runs one frame (see FrameLoop). */
    void runFrame() { m_loop.runFrame(); }
    /** Called after each render step with whether anything was drawn (a window presents then). */
    void setPresenter(std::function<void(bool rendered)> fn) { m_presenter = std::move(fn); }

    /** The centre of the object at an instance path in stage coordinates; throws DeveloperError naming origin and path. */
    Point pointOf(const std::string& path, const std::string& origin) const;
    /**
     * Whether the object at an instance path is there, on show and takes taps:
     * a tap at its centre reaches it or one of its children (nothing lies over
     * it, no parent keeps taps from its children).
     */
    bool takesTaps(const std::string& path) const;
    /** Writes the last rendered frame as PNG (renders first when nothing was rendered yet). */
    void writeScreenshot(const std::filesystem::path& file);
    /**
     * Off: frames are run without being drawn, and a screenshot draws the
     * stage as it stands. For long headless runs that look at few frames;
     * a window keeps drawing every frame.
     */
    void setDrawEachFrame(bool on) { m_drawEachFrame = on; }

    bool exitRequested() const { return m_lifecycle.exitRequested(); }
    int exitCode() const { return m_lifecycle.exitCode(); }

    Stage& stage() { return *m_stage; }
    FrameLoop& loop() { return m_loop; }
    TweenManager& tweens() { return m_tweens; }
    HostLifecycle& lifecycle() { return m_lifecycle; }
    SoundSystem& sound() { return *m_sound; }
    Renderer& renderer() { return m_renderer; }
    RenderTarget& frame() { return m_frame; }
    /** Where stage (0, 0) lies in the frame; window points are moved by it into stage units. */
    Point viewOffset() const { return m_renderer.viewOffset(); }
    HostContext& context() { return *m_context; }
    const DeviceProfile& device() const { return m_device; }

private:
    void deliverInput();
    void render();
    void syncWebViews();

    DeviceProfile m_device;
    std::filesystem::path m_assetsDir;
    std::shared_ptr<SymbolFactory> m_symbols;
    Ref<Stage> m_stage;
    TweenManager m_tweens;
    HostLifecycle m_lifecycle;
    std::unique_ptr<SoundSystem> m_sound;
    StoreDirectory m_stores;
    Renderer m_renderer;
    RenderTarget m_frame;
    FrameLoop m_loop;
    std::unique_ptr<HostContext> m_context;
    std::vector<PointerAction> m_pointer;
    std::function<void(bool)> m_presenter;
    Ref<DisplayObject> m_root;
    bool m_renderedOnce = false;
    bool m_drawEachFrame = true;
    // The pictures of attached web views, kept above everything on the stage.
    Ref<Container> m_webLayer;
    bool m_pressInWebView = false; // a press a web view took: its moves and release are its too
};

} // namespace plat
