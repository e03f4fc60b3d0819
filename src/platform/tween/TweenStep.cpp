/*
 * Checks the arguments of tween steps and packs them into shared, constant descriptions. Each
 * factory fills in the fields its kind uses and leaves the rest at their defaults, and the
 * composing ones store the steps they are given as children. Nothing is animated here and no start
 * values are read. Errors are thrown while the step is being built, so they surface at the caller
 * and not later in a tick.
 */
#include "platform/tween/TweenStep.h"

#include "platform/core/Error.h"

#include <cmath>
#include <limits>
#include <string>

namespace plat {

// Zero is accepted and makes a step that jumps to its end. NaN and infinity are refused; endless
// play comes from repeat() with count 0.
static void checkSeconds(const char* what, double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        throw DeveloperError(std::string("Tween::") + what + ": duration must be a finite number of seconds >= 0, got " +
                             std::to_string(seconds));
}

static void checkTarget(const char* what, const void* target)
{
    if (!target)
        throw DeveloperError(std::string("Tween::") + what + ": target is null");
}

// Adds up unrounded durations, so it can differ from the frame count: two delays of 0.02 s sum to
// 0.04 s, about one frame at 24 fps, yet each lasts at least one frame and the sequence takes two.
// An endless child makes a sequence or parallel infinite as well.
double TweenStep::seconds() const
{
    const Desc& d = *m_desc;
    switch (d.kind) {
    case Kind::To:
    case Kind::Bezier:
    case Kind::Setter:
    case Kind::Delay: return d.seconds;
    case Kind::Call: return 0;
    case Kind::Sequence: {
        double sum = 0;
        for (auto& c : d.children) sum += c.seconds();
        return sum;
    }
    case Kind::Parallel: {
        double longest = 0;
        for (auto& c : d.children) longest = std::max(longest, c.seconds());
        return longest;
    }
    case Kind::Repeat: {
        double one = d.children.front().seconds();
        return d.count == 0 ? std::numeric_limits<double>::infinity() : one * d.count;
    }
    }
    return 0;
}

// Copies of a step share this one constant Desc, so a step may sit in several groups without being
// duplicated.
TweenStep Tween::make(TweenStep::Desc d)
{
    return TweenStep(std::make_shared<const TweenStep::Desc>(std::move(d)));
}

// A property step; without a start it starts from the values the step finds.
static TweenStep::Desc propsStep(const char* op, DisplayObject* target, std::optional<TweenProps> from,
                                 const TweenProps& props, double seconds, Ease ease)
{
    // op is the factory's name, so a null target passed to fromTo() reports "Tween::fromTo: target
    // is null".
    checkTarget(op, target);
    checkSeconds(op, seconds);
    TweenStep::Desc d;
    d.kind = TweenStep::Kind::To;
    d.target = target;
    d.hasTarget = true;
    d.from = std::move(from);
    d.to = props;
    d.seconds = seconds;
    d.ease = ease;
    return d;
}

TweenStep Tween::to(DisplayObject* target, const TweenProps& props, double seconds, Ease ease)
{
    // Without a from, the running node reads the start values from the target when the step is
    // first shown.
    return make(propsStep("to", target, std::nullopt, props, seconds, ease));
}

TweenStep Tween::fromTo(DisplayObject* target, const TweenProps& from, const TweenProps& props, double seconds, Ease ease)
{
    return make(propsStep("fromTo", target, from, props, seconds, ease));
}

TweenStep Tween::bezier(DisplayObject* target, Point control, Point end, double seconds, Ease ease)
{
    checkTarget("bezier", target);
    checkSeconds("bezier", seconds);
    TweenStep::Desc d;
    d.kind = TweenStep::Kind::Bezier;
    d.target = target;
    d.hasTarget = true;
    d.control = control;
    d.end = end;
    d.seconds = seconds;
    d.ease = ease;
    return make(std::move(d));
}

TweenStep Tween::setter(std::function<void(double)> fn, double from, double to, double seconds, Ease ease, const RefCounted* receiver)
{
    // Calling an empty std::function throws, which would otherwise happen in the middle of a tick,
    // far from the mistake.
    if (!fn)
        throw DeveloperError("Tween::setter: the setter function is empty");
    checkSeconds("setter", seconds);
    TweenStep::Desc d;
    d.kind = TweenStep::Kind::Setter;
    d.setter = std::move(fn);
    d.fromValue = from;
    d.toValue = to;
    d.seconds = seconds;
    d.ease = ease;
    // hasReceiver records that a receiver was given. Without it, a step that never had one would
    // look the same as one whose receiver is gone.
    if (receiver) {
        d.receiver = receiver;
        d.hasReceiver = true;
    }
    return make(std::move(d));
}

TweenStep Tween::delay(double seconds)
{
    checkSeconds("delay", seconds);
    TweenStep::Desc d;
    d.kind = TweenStep::Kind::Delay;
    d.seconds = seconds;
    return make(std::move(d));
}

TweenStep Tween::call(std::function<void()> fn, const RefCounted* receiver)
{
    if (!fn)
        throw DeveloperError("Tween::call: the function is empty");
    TweenStep::Desc d;
    d.kind = TweenStep::Kind::Call;
    d.fn = std::move(fn);
    if (receiver) {
        d.receiver = receiver;
        d.hasReceiver = true;
    }
    return make(std::move(d));
}

// An empty list is allowed: it has length 0 and, like a sequence made of calls alone, is refused
// by repeat().
TweenStep Tween::sequence(std::vector<TweenStep> steps)
{
    TweenStep::Desc d;
    d.kind = TweenStep::Kind::Sequence;
    d.children = std::move(steps);
    return make(std::move(d));
}

TweenStep Tween::parallel(std::vector<TweenStep> steps)
{
    TweenStep::Desc d;
    d.kind = TweenStep::Kind::Parallel;
    d.children = std::move(steps);
    return make(std::move(d));
}

TweenStep Tween::repeat(const TweenStep& step, int count)
{
    // A count of 1 plays the step once, the same as the step itself.
    if (count < 0)
        throw DeveloperError("Tween::repeat: count must be >= 0 (0 repeats forever), got " + std::to_string(count));
    // A repeat of nothing would spin for ever inside one frame.
    if (!(step.seconds() > 0))
        throw DeveloperError("Tween::repeat: the repeated step has a total length of 0 seconds");
    TweenStep::Desc d;
    d.kind = TweenStep::Kind::Repeat;
    // Exactly one child is stored; seconds() and the running repeat node both read the first child
    // without checking that it exists.
    d.children.push_back(step);
    d.count = count;
    return make(std::move(d));
}

} // namespace plat
