#pragma once
// The host without a window, and without SDL: a virtual clock moved
// 1000/24 ms per frame (frame n starts at sinceStart + n * 1000 / 24, so 24
// frames are exactly one second), a seeded random source, a fake audio device,
// scripted input and lifecycle notices, and screenshots at chosen frames.
// `./dev headless` runs it; tests use it in-process.
#include "platform/core/Clock.h"
#include "platform/host/HostAssets.h"
#include "platform/host/HostCore.h"
#include "platform/host/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class FakeAudioBackend;

struct ScreenshotRequest {
    int64_t frame = 1;
    std::filesystem::path file;
};

struct HeadlessOptions {
    uint64_t seed = 1;
    /** Wall clock at the start (ms since 1970). */
    int64_t wallClockMs = 1'800'000'000'000;
    /** Milliseconds since start before the first frame. */
    int64_t sinceStartMs = 0;
    InputScript input;
    /** Written after the render of their frame. */
    std::vector<ScreenshotRequest> screenshots;
    /** Empty: a fresh temporary directory, removed when the host ends. */
    std::string storeDir;
    HostAssets assets;
    /** Empty: plat::deviceProfile(). Its screen sets the stage height. */
    std::optional<DeviceProfile> device;
};

class HeadlessHost {
public:
    explicit HeadlessHost(HeadlessOptions options = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    /** Makes and starts the application object, then sends the launch's activate notice. */
    void start(const AppFactory& make);
    /** Runs up to count more frames (fewer when the app exits); returns how many ran. */
    int64_t runFrames(int64_t count);
    /** start() and frames up to frame `lastFrame`; the exit code (0 after the last frame). */
    int run(const AppFactory& make, int64_t lastFrame);

    // Direct controls for tests, the same paths the script takes.
    /** Pointer input for the next frame's input step. */
    void press(double x, double y) { pointer(PointerAction::Phase::Down, x, y); }
    void move(double x, double y) { pointer(PointerAction::Phase::Move, x, y); }
    void release(double x, double y) { pointer(PointerAction::Phase::Up, x, y); }
    void tap(double x, double y) { pointer(PointerAction::Phase::Tap, x, y); }
    void tap(const std::string& path);
    /** A lifecycle notice now (between frames). After exiting the host ends. */
    void notify(LifecycleEvent e);

    /** Frames run so far (the last one's number). */
    int64_t frame() const { return m_frame; }
    ManualClock& clock() { return m_clock; }
    bool ended() const { return m_ended; }
    int exitCode() const { return m_core->exitRequested() ? m_core->exitCode() : 0; }

    HostCore& core() { return *m_core; }
    Stage& stage() { return m_core->stage(); }
    HostContext& context() { return m_core->context(); }
    FakeAudioBackend& audio() { return *m_audio; }
    const std::string& storeDir() const { return m_storeDir; }

    /** ms since start at the beginning of frame n. */
    int64_t frameTimeMs(int64_t n) const { return m_sinceStartOrigin + n * 1000 / 24; }

private:
    void pointer(PointerAction::Phase phase, double x, double y);
    void applyBetweenFrames(const ScriptAction& a);
    void queueScripted(const ScriptAction& a);
    /** Takes the script's actions due before frame n (notices applied, pointer input queued); stops at a wait that holds. */
    void takeScriptActions(int64_t n);
    void checkExit();

    ManualClock m_clock;
    Clock* m_previousClock;
    std::string m_storeDir;
    bool m_ownsStoreDir = false;
    FakeAudioBackend* m_audio = nullptr; // owned by the sound system
    std::unique_ptr<HostCore> m_core;
    InputScript m_script;
    size_t m_nextAction = 0;
    int64_t m_scriptDelay = 0;  // frames the script's waits have held it so far
    int64_t m_waitingSince = 0; // the first frame the current wait held, 0 when none holds
    std::vector<ScreenshotRequest> m_screenshots;
    int64_t m_sinceStartOrigin;
    int64_t m_frame = 0;
    bool m_started = false;
    bool m_ended = false;
};

} // namespace plat
