#pragma once
// Small helpers shared by the story, talk, order and card pop-ups: the
// services they reach through the application object, the checks on their
// opening animations and a fade counted in whole frames.
#include "platform/display/MovieClip.h"

#include <cmath>
#include <functional>
#include <string>

class Main;
class MyClickManager;
class Pro;
class SoundMaster;
namespace plat {
class SymbolLibrary;
class TweenManager;
} // namespace plat

namespace popkit {

/** The services, or null before the application object has made them. */
Pro* pro();
MyClickManager* taps();
SoundMaster* sound();
plat::TweenManager* tweens();
plat::SymbolLibrary* library();
/** Whether ad pages have loaded in this run (false without an ad manager). */
bool adsLive();
/** Half of the height a tall screen adds (items near the bottom move down by it). */
double halfDifferHeight();

/** Plays an effect; nothing without a sound engine. */
void playSE(const char* id);
void stopSE(const char* id);

/** Registers a tap through the tap layer; darken false: the press does not darken the object. */
void tap(plat::DisplayObject* obj, std::function<void()> fn, bool darken = true);
void untap(plat::DisplayObject* obj);

/** The clip stands at its last frame (its opening animation has ended). */
inline bool atLastFrame(const plat::MovieClip* c) { return c && c->currentFrame() == c->totalFrames(); }

/** Makes an opening animation stop on its last frame, every time it gets there. */
void stopAtEnd(plat::MovieClip* c);

/** Moves an object down by half of the tall screen's extra height. */
void shiftDown(plat::DisplayObject* obj);

/**
 * A fade from one alpha to another by a fixed step per frame, counted in whole
 * frames: a fade of 1 by 1/24 lasts exactly 24 frames and ends on its target
 * (a sum of floating steps would need a 25th).
 */
class StepFade {
public:
    /** Starts a fade; nothing runs when from and to are (nearly) equal. */
    void start(double from, double to, double step)
    {
        m_from = from;
        m_to = to;
        m_k = 0;
        m_frames = static_cast<int>(std::ceil(std::fabs(to - from) / step - 1e-9));
        m_step = to >= from ? step : -step;
    }
    void cancel() { m_k = m_frames = 0; }
    bool running() const { return m_k < m_frames; }
    double target() const { return m_to; }
    /** The next frame's alpha; the last frame gives the target itself. */
    double next()
    {
        if (!running())
            return m_to;
        ++m_k;
        return m_k >= m_frames ? m_to : m_from + m_step * m_k;
    }

private:
    double m_from = 0, m_to = 0, m_step = 0;
    int m_k = 0, m_frames = 0;
};

/** Alpha values are compared with this tolerance ("differs from"). */
inline bool sameAlpha(double a, double b) { return std::fabs(a - b) < 1e-9; }

} // namespace popkit
