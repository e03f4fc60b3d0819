#pragma once
// The one per-frame order, shared by both hosts:
//   1. services due between frames (sound completions, timers, HTTP poll)
//   2. input events queued since the last frame
//   3. Stage::advanceTimelines (frame scripts)
//   4. FrameBroadcast::broadcast (enterFrame: the scenes' loops)
//   5. tweens
//   6. render
// With the stage's frame rate at 0 the frame events (3 to 5) do not run;
// services, input and render still do, so a suspended app answers notices and
// its timers and replies arrive.
#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

class Stage;
class TweenManager;

enum class FrameStep { Services, Input, Timelines, EnterFrame, Tweens, Render };
const char* frameStepName(FrameStep step);

class FrameLoop {
public:
    FrameLoop(Stage& stage, TweenManager& tweens) : m_stage(stage), m_tweens(tweens) {}

    /** A service served in step 1, after those added before it. */
    void addService(std::function<void()> fn) { m_services.push_back(std::move(fn)); }
    /** Step 2: hands the queued input to the stage. */
    void setInput(std::function<void()> fn) { m_input = std::move(fn); }
    /** Step 6. */
    void setRender(std::function<void()> fn) { m_render = std::move(fn); }
    /** Called before each step (traces, tests). */
    void setStepObserver(std::function<void(FrameStep)> fn) { m_observer = std::move(fn); }

    /** Runs one frame in the fixed order. */
    void runFrame();

    /** True while the stage's frame rate is 0 (no frame events). */
    bool halted() const;
    /** Frames run, and those among them that ran frame events. */
    int64_t frames() const { return m_frames; }
    int64_t frameEventFrames() const { return m_eventFrames; }

private:
    void enter(FrameStep step);

    Stage& m_stage;
    TweenManager& m_tweens;
    std::vector<std::function<void()>> m_services;
    std::function<void()> m_input, m_render;
    std::function<void(FrameStep)> m_observer;
    int64_t m_frames = 0;
    int64_t m_eventFrames = 0;
    bool m_running = false;
};

} // namespace plat
