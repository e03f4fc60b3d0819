/*
 * Maps clamped progress to eased progress, either unchanged or through a bounce of four parabolas.
 */
#include "platform/tween/Ease.h"

#include <algorithm>

namespace plat {

static double bounceOut(double t)
{
    // k equals d squared, so the pieces meet at 1: at t = 1/d, k * t * t is 1.
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1 / d)
        return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

double easeValue(Ease ease, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::BounceOut: return bounceOut(t);
    }
    return t;
}

} // namespace plat
