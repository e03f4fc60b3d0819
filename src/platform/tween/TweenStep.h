#pragma once
// Descriptions of tweens, built with the Tween:: factories and handed to a
// TweenManager, which makes a running copy (so one description may be played
// many times at once).
//
//   auto fall = Tween::parallel({
//       Tween::to(item, {.y = 700}, 0.5, Ease::BounceOut),
//       Tween::to(item, {.x = 120}, 0.5),
//   });
//   TweenHandle h = tweens.play(Tween::sequence({fall, Tween::delay(0.25), Tween::call([] { ... })}));
//
// Durations are given in seconds and counted in whole frames of the manager's
// frame rate (seconds x 24, rounded; a positive duration lasts at least one
// frame), so long runs do not drift. Targets are held weakly.
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/display/DisplayObject.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

/** Display properties to animate; unset ones are left alone. Fields in this order: {.x, .y, .scaleX, .scaleY, .rotation, .alpha}. */
struct TweenProps {
    std::optional<double> x = {}, y = {}, scaleX = {}, scaleY = {}, rotation = {}, alpha = {};
    /** Both scales. */
    static TweenProps scale(double s) { return {.scaleX = s, .scaleY = s}; }
    bool empty() const { return !x && !y && !scaleX && !scaleY && !rotation && !alpha; }
};

/** An immutable tween description (cheap to copy). */
class TweenStep {
public:
    enum class Kind { To, Bezier, Setter, Delay, Call, Sequence, Parallel, Repeat };

    struct Desc {
        Kind kind = Kind::Delay;
        double seconds = 0;
        Ease ease = Ease::Linear;
        WeakRef<DisplayObject> target;      // To, Bezier
        bool hasTarget = false;
        WeakRef<RefCounted> receiver;       // Setter, Call: skipped and the tween ended once it is gone
        bool hasReceiver = false;
        std::optional<TweenProps> from;     // To: values set at the start instead of the current ones
        TweenProps to;                      // To
        Point control, end;                 // Bezier
        double fromValue = 0, toValue = 0;  // Setter
        std::function<void(double)> setter; // Setter
        std::function<void()> fn;           // Call
        std::vector<TweenStep> children;    // Sequence, Parallel, Repeat (one)
        int count = 1;                      // Repeat, 0 = forever
    };

    /** Total length in seconds before rounding to frames; infinity for a repeat forever. */
    double seconds() const;
    const Desc& desc() const { return *m_desc; }

private:
    friend class Tween;
    explicit TweenStep(std::shared_ptr<const Desc> d) : m_desc(std::move(d)) {}
    std::shared_ptr<const Desc> m_desc;
};

/** Factories of tween steps. Bad arguments (negative or non-finite durations, null targets, a zero-length repeat) throw DeveloperError. */
class Tween {
public:
    /** Animates the given properties from their values when the step starts. */
    static TweenStep to(DisplayObject* target, const TweenProps& props, double seconds, Ease ease = Ease::Linear);
    template <class T> static TweenStep to(const Ref<T>& t, const TweenProps& p, double s, Ease e = Ease::Linear) { return to(t.get(), p, s, e); }
    /** Animates from the given values (set when the step starts) to the others. */
    static TweenStep fromTo(DisplayObject* target, const TweenProps& from, const TweenProps& to, double seconds, Ease ease = Ease::Linear);
    template <class T> static TweenStep fromTo(const Ref<T>& t, const TweenProps& f, const TweenProps& p, double s, Ease e = Ease::Linear) { return fromTo(t.get(), f, p, s, e); }
    /** Moves x/y along the quadratic Bezier curve from the position at the start through control to end. */
    static TweenStep bezier(DisplayObject* target, Point control, Point end, double seconds, Ease ease = Ease::Linear);
    template <class T> static TweenStep bezier(const Ref<T>& t, Point c, Point e, double s, Ease ea = Ease::Linear) { return bezier(t.get(), c, e, s, ea); }
    /** Calls setter with values from 'from' to 'to'. With a receiver, the tween ends quietly once the receiver is gone. */
    static TweenStep setter(std::function<void(double)> setter, double from, double to, double seconds, Ease ease = Ease::Linear,
                            const RefCounted* receiver = nullptr);
    /** Waits. */
    static TweenStep delay(double seconds);
    /** Calls fn when the playhead reaches this point. With a receiver, the tween ends quietly once the receiver is gone. */
    static TweenStep call(std::function<void()> fn, const RefCounted* receiver = nullptr);
    /** One step after the other. */
    static TweenStep sequence(std::vector<TweenStep> steps);
    /** All steps start together; the group lasts as long as the longest. */
    static TweenStep parallel(std::vector<TweenStep> steps);
    /** Plays step count times in a row (0: forever). Refused when the step has no length. */
    static TweenStep repeat(const TweenStep& step, int count);

private:
    static TweenStep make(TweenStep::Desc d);
};

} // namespace plat
