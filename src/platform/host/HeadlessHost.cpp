/*
 * Runs an application on virtual time by wrapping a HostCore in a manual clock, a fake audio
 * device and a script. The constructor installs the clock process-wide and the destructor puts the
 * previous one back, so hosts that overlap must end in reverse order. After start(), runFrames()
 * takes the script's due actions, moves both clocks, runs the core's frame and writes the
 * screenshots due. Once m_ended is set, by an exiting notice or the app's own exit request, no
 * further frame runs.
 */
#include "platform/host/HeadlessHost.h"

#include "platform/core/Error.h"
#include "platform/core/Random.h"
#include "platform/sound/FakeAudioBackend.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

static std::string makeTempStoreDir()
{
    // mkdtemp replaces the six X's in place, so the string passed in becomes the path of the new
    // directory.
    std::string pattern = (fs::temp_directory_path() / "well-headless-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw DeveloperError("headless host: cannot make a temporary store directory under " + fs::temp_directory_path().string());
    return pattern;
}

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : m_clock(options.wallClockMs, options.sinceStartMs),
      m_previousClock(&plat::clock()),
      m_script(std::move(options.input)),
      m_screenshots(std::move(options.screenshots)),
      m_sinceStartOrigin(options.sinceStartMs)
{
    // Installed first: everything made below reads time through it.
    setClock(&m_clock);
    plat::random().seed(options.seed);
    // A constructor that throws gets no destructor call, so the handler must restore the clock
    // itself; the global pointer would otherwise outlive m_clock.
    try {
        m_storeDir = options.storeDir;
        if (m_storeDir.empty()) {
            m_storeDir = makeTempStoreDir();
            m_ownsStoreDir = true;
        }
        DeviceProfile device = options.device ? *options.device : deviceProfile();
        auto audio = std::make_unique<FakeAudioBackend>();
        // Kept before ownership moves into the setup; the pointer is good only as long as m_core
        // lives.
        m_audio = audio.get();

        HostSetup setup;
        setup.assetsDir = options.assets.dir;
        setup.symbols = std::move(options.assets.symbols);
        setup.sounds = std::move(options.assets.sounds);
        setup.audio = std::move(audio);
        setup.storeDir = m_storeDir;
        setup.stageHeight = adaptedStageHeight(device.screenWidth, device.screenHeight);
        setup.device = std::move(device);
        setup.headless = true;
        m_core = std::make_unique<HostCore>(std::move(setup));
    } catch (...) {
        setClock(m_previousClock);
        throw;
    }
    // runFrames looks only at the front of the list, so it must be in frame order; requests for
    // the same frame keep the order they were given in.
    std::stable_sort(m_screenshots.begin(), m_screenshots.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.frame < b.frame; });
}

HeadlessHost::~HeadlessHost()
{
    // The core goes first, while its clock is still installed and its store directory still
    // exists.
    m_core.reset();
    setClock(m_previousClock);
    if (m_ownsStoreDir) {
        std::error_code ec;
        fs::remove_all(m_storeDir, ec);
    }
}

void HeadlessHost::start(const AppFactory& make)
{
    if (m_started)
        throw DeveloperError("HeadlessHost::start: started already");
    m_started = true;
    m_core->startApplication(make);
    // A phone activates the app as it launches.
    notify(LifecycleEvent::Activate);
}

void HeadlessHost::pointer(PointerAction::Phase phase, double x, double y)
{
    PointerAction a;
    a.phase = phase;
    a.x = x;
    a.y = y;
    m_core->queuePointer(std::move(a));
}

void HeadlessHost::tap(const std::string& path)
{
    PointerAction a;
    a.phase = PointerAction::Phase::Tap;
    // Only the path is queued. HostCore looks the object up in the next frame's input step, so it
    // need not exist yet, and a path still missing then throws there.
    a.path = path;
    a.origin = "tap";
    m_core->queuePointer(std::move(a));
}

void HeadlessHost::notify(LifecycleEvent e)
{
    if (m_ended)
        return;
    m_core->notify(e);
    // Closing the app ends the run whether or not the app asked to exit.
    if (e == LifecycleEvent::Exiting)
        m_ended = true;
    // Handlers of the notice may have asked to exit; noticing it now keeps runFrames from running
    // one more frame.
    checkExit();
}

void HeadlessHost::checkExit()
{
    if (m_core->exitRequested())
        m_ended = true;
}

void HeadlessHost::applyBetweenFrames(const ScriptAction& a)
{
    switch (a.kind) {
    case ScriptAction::Kind::Deactivate: notify(LifecycleEvent::Deactivate); break;
    case ScriptAction::Kind::Activate: notify(LifecycleEvent::Activate); break;
    case ScriptAction::Kind::Exiting: notify(LifecycleEvent::Exiting); break;
    case ScriptAction::Kind::Wall: {
        int64_t to = a.wallRelative ? m_clock.wallMs() + a.wallMs : a.wallMs; // both within kMaxWallClockMs: no overflow
        if (to < 0 || to > kMaxWallClockMs)
            throw DeveloperError(a.origin + ": wall moves the clock to " + std::to_string(to) + " ms, outside 0 .. " +
                                 std::to_string(kMaxWallClockMs));
        // Only the wall clock jumps. Time since start stays on the frame grid, and later frames
        // add their steps to the new wall time.
        m_clock.setWallMs(to);
        break;
    }
    default: break;
    }
}

void HeadlessHost::queueScripted(const ScriptAction& a)
{
    using K = ScriptAction::Kind;
    PointerAction p;
    p.phase = a.kind == K::Press ? PointerAction::Phase::Down
            : a.kind == K::Move ? PointerAction::Phase::Move
            : a.kind == K::Release ? PointerAction::Phase::Up
                                   : PointerAction::Phase::Tap;
    p.x = a.x;
    p.y = a.y;
    p.path = a.path;
    p.origin = a.origin;
    m_core->queuePointer(std::move(p));
}

// Actions are taken strictly in list order, so one that is not yet due holds back those behind it.
// Take a wait at frame 10 with limit 5: if it fails before frame 10, m_scriptDelay becomes 1 and
// the wait comes up again at 11. If it passes there, an action written for frame 12 runs at 13. If
// it keeps failing, it throws when n reaches 15, having held frames 10 to 14.
void HeadlessHost::takeScriptActions(int64_t n)
{
    const auto& actions = m_script.actions();
    for (; m_nextAction < actions.size() && !m_ended; ++m_nextAction) {
        const ScriptAction& a = actions[m_nextAction];
        if (a.frame + m_scriptDelay > n)
            break;
        if (a.kind == ScriptAction::Kind::Wait) {
            if (m_core->takesTaps(a.path)) {
                m_waitingSince = 0;
                continue;
            }
            if (m_waitingSince == 0)
                m_waitingSince = n;
            if (n - m_waitingSince >= a.waitLimit)
                throw DeveloperError(a.origin + ": wait " + a.path + ": not on show and taking taps by frame " +
                                     std::to_string(m_frame) + " (waited " + std::to_string(a.waitLimit) + " frames)");
            ++m_scriptDelay; // everything after the wait moves on by this frame
            break;
        }
        if (a.betweenFrames())
            applyBetweenFrames(a);
        else
            queueScripted(a);
    }
}

int64_t HeadlessHost::runFrames(int64_t count)
{
    if (!m_started)
        throw DeveloperError("HeadlessHost::runFrames: start() the application first");
    int64_t ran = 0;
    while (ran < count && !m_ended) {
        int64_t n = m_frame + 1;
        // Notices and clock moves of frame n arrive between frames, before it;
        // its pointer input waits for the frame's input step.
        takeScriptActions(n);
        // An exit among the script's actions stops here, so frame n is neither run nor counted.
        if (m_ended)
            break;
        int64_t before = m_clock.sinceStartMs();
        int64_t at = frameTimeMs(n);
        m_clock.setSinceStartMs(at);
        // The wall clock advances by the same step as the time since start: 41 ms for frame 1,
        // then 42 for frames 2 and 3, since 1000/24 is truncated from the origin each time and no
        // error builds up.
        m_clock.setWallMs(m_clock.wallMs() + (at - before));
        m_frame = n;
        m_core->runFrame();
        reportFrameShown();
        ++ran;
        while (!m_screenshots.empty() && m_screenshots.front().frame <= n) {
            m_core->writeScreenshot(m_screenshots.front().file);
            m_screenshots.erase(m_screenshots.begin());
        }
        // Checked after the screenshots, so the frame in which the app exits can still be
        // captured.
        checkExit();
    }
    return ran;
}

int HeadlessHost::run(const AppFactory& make, int64_t lastFrame)
{
    if (!m_started)
        start(make);
    // lastFrame is an absolute number: after 10 frames, a lastFrame of 24 runs 14 more.
    if (lastFrame > m_frame)
        runFrames(lastFrame - m_frame);
    // Written requests were erased, so what is left lies beyond the last frame run.
    for (auto& s : m_screenshots)
        trace("headless: the run ended at frame " + std::to_string(m_frame) + ", before screenshot frame " +
              std::to_string(s.frame) + " (" + s.file.string() + ")");
    return exitCode();
}

} // namespace plat
