#pragma once
// Easing curves: progress 0..1 in, eased progress out (may overshoot for some curves).
namespace plat {

enum class Ease {
    Linear,
    /** Penner's bounce-out: falls in and bounces three times to rest at 1. */
    BounceOut,
};

/** The eased value of t (t is clamped to 0..1 first). */
double easeValue(Ease ease, double t);

} // namespace plat
