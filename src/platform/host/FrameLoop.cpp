/*
 * Drives one frame by calling the registered callbacks and the stage's own frame work in a fixed
 * sequence, telling the observer of a step just before it begins. Callbacks that were not set are
 * passed over.
 */
#include "platform/host/FrameLoop.h"

#include "platform/core/Error.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "platform/tween/TweenManager.h"

namespace plat {

const char* frameStepName(FrameStep step)
{
    switch (step) {
    case FrameStep::Services: return "services";
    case FrameStep::Input: return "input";
    case FrameStep::Timelines: return "timelines";
    case FrameStep::EnterFrame: return "enterFrame";
    case FrameStep::Tweens: return "tweens";
    case FrameStep::Render: return "render";
    }
    return "?";
}

bool FrameLoop::halted() const
{
    // A negative rate halts the frame events just as 0 does.
    return !(m_stage.frameRate() > 0);
}

void FrameLoop::enter(FrameStep step)
{
    if (m_observer)
        m_observer(step);
}

void FrameLoop::runFrame()
{
    if (m_running)
        throw DeveloperError("FrameLoop::runFrame called from inside a frame");
    m_running = true;
    // The destructor clears the flag even when a callback throws; otherwise every later runFrame
    // would be refused as nested.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_running};
    ++m_frames;

    enter(FrameStep::Services);
    for (auto& s : m_services)
        s();
    enter(FrameStep::Input);
    if (m_input)
        m_input();
    // Read after input: a handler may have halted or restarted the frame events.
    if (!halted()) {
        ++m_eventFrames;
        enter(FrameStep::Timelines);
        m_stage.advanceTimelines();
        enter(FrameStep::EnterFrame);
        FrameBroadcast::broadcast();
        enter(FrameStep::Tweens);
        m_tweens.tick();
    }
    enter(FrameStep::Render);
    if (m_render)
        m_render();
}

} // namespace plat
