#pragma once
// One phenomenon's own part of a performance: its set-up and its states. The
// phenomenon player does everything they share (entry, busy report, suspension,
// pointer-poll tap, end step, disposal) and asks the performance registered for
// the number for the rest. A performance lives from its set-up to the
// player's next disposal.
#include <functional>
#include <memory>
#include <string>

class Except_pop;

class Performance {
public:
    virtual ~Performance() = default;

    /**
     * The library symbol of its clip ("" for none); the player makes it, adds
     * it at (-100, -100) and plays it from frame 2 before setUp. Every
     * performance with a clip takes taps (the player and its children).
     */
    virtual std::string symbol(bool iOS) const = 0;
    /** The number's own set-up; sets the first state (statsFlg). */
    virtual void setUp(Except_pop& p) = 0;
    /**
     * One frame of the performance's current state (p.statsFlg). Setting the
     * state to 2 runs the end step in the same frame.
     */
    virtual void step(Except_pop& p) = 0;
    /** Whether the owner scene must do nothing else in a frame of this state. */
    virtual bool busy(int state) const { return state != 0; }
    /** Unregisters whatever it registered on its clip (before the clip goes). */
    virtual void dispose(Except_pop&) {}
};

using PerformanceFactory = std::function<std::unique_ptr<Performance>()>;
