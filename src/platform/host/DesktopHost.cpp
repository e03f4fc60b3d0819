#include "platform/host/DesktopHost.h"

#include "platform/core/Error.h"
#include "platform/render/PngIO.h"
#include "platform/sound/DeferredAudioBackend.h"
#include "platform/sound/FakeAudioBackend.h"
#include "platform/sound/SdlAudioBackend.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace plat {

struct DesktopHost::Sdl {
    bool initialised = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~Sdl()
    {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

static std::runtime_error sdlError(const std::string& what)
{
    return std::runtime_error("desktop host: " + what + ": " + SDL_GetError());
}

DesktopHost::DesktopHost(DesktopOptions options) : m_options(std::move(options)) {}

DesktopHost::~DesktopHost()
{
    // The sound system closes the mixer before SDL's video goes.
    m_core.reset();
    m_sdl.reset();
}

void DesktopHost::openWindow()
{
    // One pointer: neither touch-made mouse events nor mouse-made touch events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1"); // before the texture is made
    // The software renderer draws into the window's own framebuffer (X11 shared memory), not
    // into a texture of a hidden OpenGL renderer: the slowest part of opening a window otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_sdl = std::make_unique<Sdl>();
    const std::string noDisplay = "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); "
                                  "well --headless runs without one";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw NoDisplayError(noDisplay + " [SDL: " + SDL_GetError() + "]");
    m_sdl->initialised = true;
    // SDL falls back to a driver that shows nothing; a player would see no window at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && isInvisibleVideoDriver(driver) && !(asked && SDL_strcasecmp(asked, driver) == 0))
        throw NoDisplayError(noDisplay + " [SDL chose its '" + driver + "' driver; set SDL_VIDEODRIVER=" + driver +
                             " to run invisibly anyway]");

    const DeviceProfile device = m_options.device ? *m_options.device : deviceProfile();
    int w = m_options.windowWidth, h = m_options.windowHeight;
    if (w <= 0 || h <= 0) {
        h = 960;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
            h = std::min(h, usable.h * 9 / 10);
        int sw = std::max(1, device.screenWidth), sh = std::max(1, device.screenHeight);
        w = std::max(1, static_cast<int>(int64_t(h) * sw / sh));
    }
    m_sdl->window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE);
    if (!m_sdl->window)
        throw sdlError("window");
    SDL_GetWindowSize(m_sdl->window, &w, &h);
    m_stageHeight = adaptedStageHeight(w, h);

    // No vsync: frames are paced against the stage's frame rate here. The frame is a finished
    // Cairo picture, so SDL's software renderer is enough; it opens far faster than an OpenGL
    // one (which stays the fallback).
    m_sdl->renderer = SDL_CreateRenderer(m_sdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_sdl->renderer)
        m_sdl->renderer = SDL_CreateRenderer(m_sdl->window, -1, 0);
    if (!m_sdl->renderer)
        throw sdlError("renderer");
    // Show all, letterboxed: SDL scales the logical size into the window and maps mouse events back.
    SDL_RenderSetLogicalSize(m_sdl->renderer, kStageWidth, m_stageHeight);
    m_sdl->texture = SDL_CreateTexture(m_sdl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       kStageWidth, m_stageHeight);
    if (!m_sdl->texture)
        throw sdlError("texture");
    // The frame is opaque and premultiplied: copy it, never blend it.
    SDL_SetTextureBlendMode(m_sdl->texture, SDL_BLENDMODE_NONE);
    // SDL keeps the screen awake while a window is open; the stage decides here.
    SDL_EnableScreenSaver();
}

bool isInvisibleVideoDriver(const std::string& name)
{
    return SDL_strcasecmp(name.c_str(), "offscreen") == 0 || SDL_strcasecmp(name.c_str(), "dummy") == 0;
}

Point letterboxToStage(double windowX, double windowY, int windowWidth, int windowHeight, int stageHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0 || stageHeight <= 0)
        return {windowX, windowY};
    double scale = std::min(double(windowWidth) / kStageWidth, double(windowHeight) / stageHeight);
    double left = (windowWidth - kStageWidth * scale) / 2, top = (windowHeight - stageHeight * scale) / 2;
    return {(windowX - left) / scale, (windowY - top) / scale};
}

uint32_t DesktopHost::windowId() const
{
    return m_sdl && m_sdl->window ? SDL_GetWindowID(m_sdl->window) : 0;
}

void DesktopHost::present(bool rendered)
{
    bool shot = m_options.windowShotFrame > 0 && m_options.windowShotFrame == m_frame;
    if (!rendered && !m_needPresent && !shot)
        return;
    RenderTarget& frame = m_core->frame();
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_sdl->texture, nullptr, &pixels, &pitch) == 0) {
        const uint8_t* src = frame.data();
        int stride = frame.stride();
        size_t rowBytes = size_t(frame.width()) * 4;
        // Locked texture memory is write-only: copy every row every time.
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(static_cast<uint8_t*>(pixels) + size_t(y) * pitch, src + size_t(y) * stride, rowBytes);
        SDL_UnlockTexture(m_sdl->texture);
    } else {
        trace(std::string("desktop host: lock texture: ") + SDL_GetError());
    }
    SDL_SetRenderDrawColor(m_sdl->renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_sdl->renderer);
    SDL_RenderCopy(m_sdl->renderer, m_sdl->texture, nullptr, nullptr);
    if (shot)
        writeWindowShot();
    SDL_RenderPresent(m_sdl->renderer);
    m_needPresent = false;
    reportFrameShown();
}

void DesktopHost::writeWindowShot()
{
    SDL_Renderer* r = m_sdl->renderer;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0)
        throw sdlError("window shot size");
    // Without the logical size the whole window is read, bars included.
    SDL_RenderSetLogicalSize(r, 0, 0);
    SDL_RenderSetViewport(r, nullptr);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    int ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(s),
                                  cairo_image_surface_get_stride(s));
    SDL_RenderSetLogicalSize(r, kStageWidth, m_stageHeight);
    if (ok != 0) {
        cairo_surface_destroy(s);
        throw sdlError("window shot read");
    }
    cairo_surface_mark_dirty(s);
    try {
        png::write(s, m_options.windowShotFile.string());
    } catch (...) {
        cairo_surface_destroy(s);
        throw;
    }
    cairo_surface_destroy(s);
}

void DesktopHost::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active && m_pressed) {
        PointerAction cancel;
        cancel.phase = PointerAction::Phase::Cancel;
        m_core->queuePointer(cancel);
        m_pressed = false;
        m_finger = -1;
    }
    m_core->notify(active ? LifecycleEvent::Activate : LifecycleEvent::Deactivate);
}

void DesktopHost::applyKeepAwake()
{
    bool want = m_core->stage().keepAwake();
    if (want == m_keepAwake)
        return;
    m_keepAwake = want;
    if (want)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DesktopHost::handleEvents()
{
    auto queue = [this](PointerAction::Phase phase, double x, double y) {
        PointerAction a;
        a.phase = phase;
        a.x = x - m_core->viewOffset().x; // frame units to stage units
        a.y = y - m_core->viewOffset().y;
        m_core->queuePointer(a);
    };
    auto fingerPoint = [this](const SDL_TouchFingerEvent& f) {
        // Finger positions are 0..1 over the window, not mapped through the letterbox: undo it here.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_sdl->window, &ww, &wh);
        return letterboxToStage(f.x * ww, f.y * wh, ww, wh, m_stageHeight);
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: m_closing = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: m_closing = true; break;
            // Focus changes alone are not the app going to the background.
            case SDL_WINDOWEVENT_MINIMIZED: m_minimised = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: m_minimised = false; m_needPresent = true; break;
            case SDL_WINDOWEVENT_HIDDEN: m_hidden = true; break;
            case SDL_WINDOWEVENT_SHOWN: m_hidden = false; m_needPresent = true; break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: m_needPresent = true; break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_pressed)
                break;
            m_pressed = true;
            queue(PointerAction::Phase::Down, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_pressed || m_finger >= 0)
                break;
            queue(PointerAction::Phase::Move, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_pressed || m_finger >= 0)
                break;
            m_pressed = false;
            queue(PointerAction::Phase::Up, e.button.x, e.button.y);
            break;
        case SDL_FINGERDOWN:
            if (m_pressed)
                break; // single touch: the first finger is the pointer
            m_pressed = true;
            m_finger = static_cast<int64_t>(e.tfinger.fingerId);
            {
                Point p = fingerPoint(e.tfinger);
                queue(PointerAction::Phase::Down, p.x, p.y);
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<int64_t>(e.tfinger.fingerId) == m_finger) {
                Point p = fingerPoint(e.tfinger);
                queue(PointerAction::Phase::Move, p.x, p.y);
            }
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(e.tfinger.fingerId) == m_finger) {
                Point p = fingerPoint(e.tfinger);
                queue(PointerAction::Phase::Up, p.x, p.y);
                m_finger = -1;
                m_pressed = false;
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                                   (e.key.keysym.mod & KMOD_ALT))))
                toggleFullScreen();
            break;
        default: break;
        }
    }
    // Settled once the queue is empty: X11 hides and shows a window once while
    // it opens, which must not reach the game as a suspension.
    setActive(!m_minimised && !m_hidden);
}

void DesktopHost::toggleFullScreen()
{
    bool full = SDL_GetWindowFlags(m_sdl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The desktop's own resolution: the stage stays letterboxed by the logical size.
    if (SDL_SetWindowFullscreen(m_sdl->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        trace(std::string("desktop host: full screen: ") + SDL_GetError());
    m_needPresent = true;
}

int DesktopHost::run(const AppFactory& make)
{
    if (m_core)
        throw DeveloperError("DesktopHost::run: running already");
    openWindow();

    // The device opens on a thread (after SDL's video and events are up), so the first frame
    // does not wait for it; a stand-in plays until it is there.
    std::unique_ptr<AudioBackend> audio;
    if (m_options.audio)
        audio = std::make_unique<DeferredAudioBackend>([]() -> std::unique_ptr<AudioBackend> { return SdlAudioBackend::open(); });
    else
        audio = std::make_unique<FakeAudioBackend>();
    HostSetup setup;
    setup.assetsDir = m_options.assets.dir;
    setup.symbols = std::move(m_options.assets.symbols);
    setup.sounds = std::move(m_options.assets.sounds);
    setup.audio = std::move(audio);
    setup.storeDir = m_options.storeDir;
    setup.device = m_options.device ? *m_options.device : deviceProfile();
    setup.stageHeight = m_stageHeight;
    setup.headless = false;
    m_core = std::make_unique<HostCore>(std::move(setup));
    m_core->setPresenter([this](bool rendered) { present(rendered); });

    std::sort(m_options.screenshots.begin(), m_options.screenshots.end(),
              [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.frame < b.frame; });
    m_core->startApplication(make);
    m_active = true;
    m_core->notify(LifecycleEvent::Activate); // the launch's own activation
    applyKeepAwake();

    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t origin = SDL_GetPerformanceCounter();
    int64_t paced = 0;  // frames since origin
    double rate = 0;    // the frame rate origin was set for
    while (!m_core->exitRequested()) {
        handleEvents();
        if (m_closing) {
            m_core->notify(LifecycleEvent::Exiting);
            break;
        }
        if (m_core->exitRequested())
            break;
        ++m_frame;
        m_core->runFrame();
        while (!m_options.screenshots.empty() && m_options.screenshots.front().frame <= m_frame) {
            m_core->writeScreenshot(m_options.screenshots.front().file);
            m_options.screenshots.erase(m_options.screenshots.begin());
        }
        applyKeepAwake();
        if (m_options.maxFrames > 0 && m_frame >= m_options.maxFrames)
            break;

        // Absolute deadlines (origin + n periods), so rounding never accumulates.
        // While halted (frame rate 0) the host still turns at 24 per second to serve notices.
        double fps = m_core->stage().frameRate() > 0 ? m_core->stage().frameRate() : 24.0;
        uint64_t now = SDL_GetPerformanceCounter();
        if (fps != rate) {
            rate = fps;
            origin = now;
            paced = 0;
        }
        ++paced;
        auto deadline = origin + static_cast<uint64_t>(static_cast<long double>(paced) * freq / rate);
        auto period = static_cast<uint64_t>(freq / rate);
        if (now > deadline + 4 * period) {
            // Far behind (a stall, a suspended process): start again from now rather than replay the backlog.
            origin = now;
            paced = 0;
        } else if (deadline > now) {
            SDL_Delay(static_cast<uint32_t>((deadline - now) * 1000 / freq));
        }
    }
    return m_core->exitRequested() ? m_core->exitCode() : 0;
}

} // namespace plat
