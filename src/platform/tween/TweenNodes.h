#pragma once
// The running form of a tween description (internal to the tween manager).
//
// Positions are whole frames. A node of length L covers positions 0..L. A tick
// moves the playhead over the half-open span (lo, hi]: every node whose span
// meets it shows its value at hi (clamped), and a call step at position p runs
// when lo < p <= hi. A fresh tween starts with lo = -1, so steps at position 0
// run on its first tick.
#include "platform/tween/TweenStep.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace plat {

inline constexpr int64_t kForeverFrames = std::numeric_limits<int64_t>::max() / 4;

/** Lets a running update stop early when a call step killed or moved its own tween. */
class TweenRun {
public:
    virtual ~TweenRun() = default;
    virtual bool aborted() const = 0;
};

class TweenNode {
public:
    virtual ~TweenNode() = default;
    /** Length in frames; kForeverFrames for a repeat forever. */
    int64_t length() const { return m_length; }
    /** Moves over (lo, hi], lo >= -1, hi <= length(). */
    virtual void update(int64_t lo, int64_t hi, TweenRun& run) = 0;
    /** Shows the values at pos (0..length) without running call steps. */
    virtual void seek(int64_t pos) = 0;
    /** False once any target or receiver is gone. */
    virtual bool alive() const = 0;
    virtual bool animates(const DisplayObject* target) const = 0;

    /** A fresh running copy of a description, durations counted at fps. */
    static std::unique_ptr<TweenNode> build(const TweenStep& step, int fps);

protected:
    int64_t m_length = 0;
};

/** Whole frames for a duration: rounded, at least one for a positive one. */
int64_t framesFor(double seconds, int fps);

} // namespace plat
