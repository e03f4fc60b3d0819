/*
 * Turns a step description into a tree of nodes that moves along a timeline of whole frames.
 * Building goes from the root down, and lengths are worked out on the way back, because a group
 * can measure its children once they exist. An update or seek then enters at the root, and each
 * group translates it into its child's own frames until a leaf sets properties or calls a
 * function. Nodes keep references into the description, so it has to live as long as the tree.
 */
#include "platform/tween/TweenNodes.h"

#include "platform/core/Error.h"
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat {

// The negated test also sends NaN to 0. At 24 fps, 0.5 s gives 12 frames; 0.01 s gives 0.24, which
// rounds to 0 and is raised to 1, so a positive duration still takes up time and can be repeated.
int64_t framesFor(double seconds, int fps)
{
    if (!(seconds > 0))
        return 0;
    return std::max<int64_t>(1, std::llround(seconds * fps));
}

// Saturating sum: anything added to forever stays forever. The constant is a quarter of the
// int64_t range, so two finite lengths cannot overflow before the cap applies.
static int64_t addFrames(int64_t a, int64_t b)
{
    return (a >= kForeverFrames || b >= kForeverFrames) ? kForeverFrames : std::min(kForeverFrames, a + b);
}

namespace {

/** A step with its own span 0..length that shows a value at a position. */
class LeafNode : public TweenNode {
public:
    LeafNode(const TweenStep::Desc& d, int fps) : m_desc(d) { m_length = framesFor(d.seconds, fps); }
    // A leaf ignores lo, since its value depends on the end of the span alone; frames skipped in
    // between are not shown.
    void update(int64_t, int64_t hi, TweenRun&) override { show(hi); }
    void seek(int64_t pos) override { show(pos); }

protected:
    double progress(int64_t pos) const
    {
        // A step of 0 frames has nothing to divide by, so it counts as complete and shows its end
        // value at once.
        double t = m_length == 0 ? 1.0 : static_cast<double>(pos) / static_cast<double>(m_length);
        return easeValue(m_desc.ease, t);
    }
    virtual void show(int64_t pos) = 0;
    const TweenStep::Desc& m_desc; // the description outlives the node (the manager keeps it)
};

double lerp(double a, double b, double t) { return a + (b - a) * t; }

/** A leaf that moves a display object: it lives as long as its target. */
class TargetLeafNode : public LeafNode {
public:
    using LeafNode::LeafNode;
    bool alive() const override { return m_desc.target.alive(); }
    bool animates(const DisplayObject* t) const override { return m_desc.target.is(t); }
};

// Start values are read at the first show rather than at building, so a later step in a sequence
// starts where the earlier ones left the object. They are then kept: when a move of x from 0 to
// 100 is repeated, each pass starts at 0 again, not at 100.
class PropsNode final : public TargetLeafNode {
public:
    using TargetLeafNode::TargetLeafNode;

private:
    void show(int64_t pos) override
    {
        DisplayObject* o = m_desc.target.get();
        // The target is held weakly and may go between the last alive() check and this call, for
        // example through an earlier call step.
        if (!o)
            return;
        if (!m_captured) {
            capture(*o);
            m_captured = true;
        }
        double e = progress(pos);
        const TweenProps& to = m_desc.to;
        // Dereferencing m_start is valid for whichever field is set here, because capture() fills
        // all six.
        if (to.x) o->setX(lerp(*m_start.x, *to.x, e));
        if (to.y) o->setY(lerp(*m_start.y, *to.y, e));
        if (to.scaleX) o->setScaleX(lerp(*m_start.scaleX, *to.scaleX, e));
        if (to.scaleY) o->setScaleY(lerp(*m_start.scaleY, *to.scaleY, e));
        if (to.rotation) o->setRotation(lerp(*m_start.rotation, *to.rotation, e));
        if (to.alpha) o->setAlpha(lerp(*m_start.alpha, *to.alpha, e));
    }
    void capture(const DisplayObject& o)
    {
        const TweenProps* from = m_desc.from ? &*m_desc.from : nullptr;
        // A given start value wins over the current one, field by field: from {.x = 10} on an
        // object at x 50, y 70 starts at x 10, y 70.
        auto pick = [&](std::optional<double> TweenProps::*field, double current) {
            if (from && (from->*field))
                return *(from->*field);
            return current;
        };
        m_start.x = pick(&TweenProps::x, o.x());
        m_start.y = pick(&TweenProps::y, o.y());
        m_start.scaleX = pick(&TweenProps::scaleX, o.scaleX());
        m_start.scaleY = pick(&TweenProps::scaleY, o.scaleY());
        m_start.rotation = pick(&TweenProps::rotation, o.rotation());
        m_start.alpha = pick(&TweenProps::alpha, o.alpha());
    }
    TweenProps m_start;
    bool m_captured = false;
};

class BezierNode final : public TargetLeafNode {
public:
    using TargetLeafNode::TargetLeafNode;

private:
    void show(int64_t pos) override
    {
        DisplayObject* o = m_desc.target.get();
        if (!o)
            return;
        if (!m_captured) {
            m_start = {o->x(), o->y()};
            m_captured = true;
        }
        // The weights u*u, 2*u*t and t*t add up to 1. Halfway they are 0.25, 0.5 and 0.25, so
        // start (0, 0), control (10, 20) and end (20, 0) give (10, 10).
        double t = progress(pos), u = 1 - t;
        const Point c = m_desc.control, e = m_desc.end;
        o->setPosition(u * u * m_start.x + 2 * u * t * c.x + t * t * e.x,
                       u * u * m_start.y + 2 * u * t * c.y + t * t * e.y);
    }
    Point m_start;
    bool m_captured = false;
};

class SetterNode final : public LeafNode {
public:
    using LeafNode::LeafNode;
    // The flag tells a setter without a receiver, which stays alive, from one whose receiver is
    // gone.
    bool alive() const override { return !m_desc.hasReceiver || m_desc.receiver.alive(); }
    // What the function changes is unknown here, so a search by display object does not match a
    // setter.
    bool animates(const DisplayObject*) const override { return false; }

private:
    void show(int64_t pos) override
    {
        if (!alive())
            return;
        m_desc.setter(lerp(m_desc.fromValue, m_desc.toValue, progress(pos)));
    }
};

class DelayNode final : public TweenNode {
public:
    DelayNode(const TweenStep::Desc& d, int fps) { m_length = framesFor(d.seconds, fps); }
    void update(int64_t, int64_t, TweenRun&) override {}
    void seek(int64_t) override {}
    bool alive() const override { return true; }
    bool animates(const DisplayObject*) const override { return false; }
};

// Its length stays 0, so a parent group skips it as soon as lo has reached its start. That is what
// makes it fire once per crossing.
class CallNode final : public TweenNode {
public:
    explicit CallNode(const TweenStep::Desc& d) : m_desc(d) {}
    // Only reached when the span crosses position 0.
    void update(int64_t, int64_t, TweenRun&) override
    {
        if (alive())
            m_desc.fn();
    }
    void seek(int64_t) override {}
    bool alive() const override { return !m_desc.hasReceiver || m_desc.receiver.alive(); }
    bool animates(const DisplayObject*) const override { return false; }

private:
    const TweenStep::Desc& m_desc;
};

class GroupNode : public TweenNode {
public:
    GroupNode(const TweenStep::Desc& d, int fps)
    {
        for (auto& c : d.children)
            m_children.push_back(build(c, fps));
    }
    // One dead child makes the whole group dead, even if the others could go on. An empty group
    // counts as alive.
    bool alive() const override
    {
        return std::all_of(m_children.begin(), m_children.end(), [](auto& c) { return c->alive(); });
    }
    bool animates(const DisplayObject* t) const override
    {
        return std::any_of(m_children.begin(), m_children.end(), [t](auto& c) { return c->animates(t); });
    }

protected:
    std::vector<std::unique_ptr<TweenNode>> m_children;
};

class SequenceNode final : public GroupNode {
public:
    SequenceNode(const TweenStep::Desc& d, int fps) : GroupNode(d, fps)
    {
        for (auto& c : m_children) {
            m_starts.push_back(m_length);
            m_length = addFrames(m_length, c->length());
        }
    }
    // Example: a 12-frame move followed by a call, which starts and ends at 12. The tick (11, 12]
    // gives the move its last frame and the call (-1, 0], so it runs. In the tick (12, 13] lo has
    // reached both ends and neither is touched.
    void update(int64_t lo, int64_t hi, TweenRun& run) override
    {
        for (size_t i = 0; i < m_children.size(); ++i) {
            int64_t s = m_starts[i];
            if (s >= kForeverFrames || s > hi)
                break;
            int64_t e = addFrames(s, m_children[i]->length());
            if (lo >= e)
                continue; // already passed
            // The floor of -1 tells a child that its position 0 is still ahead; a lo of 0 or more
            // means it has been passed.
            m_children[i]->update(std::max<int64_t>(lo - s, -1), std::min(hi - s, m_children[i]->length()), run);
            if (run.aborted())
                return;
        }
    }
    void seek(int64_t pos) override
    {
        for (size_t i = 0; i < m_children.size(); ++i) {
            int64_t s = m_starts[i];
            if (s >= kForeverFrames || s > pos)
                break;
            // Earlier steps are sought to their ends first, in order, so that a step capturing its
            // start values finds what they leave behind. Steps that start after pos are left
            // alone.
            m_children[i]->seek(std::min(pos - s, m_children[i]->length()));
        }
    }

private:
    std::vector<int64_t> m_starts;
};

class ParallelNode final : public GroupNode {
public:
    ParallelNode(const TweenStep::Desc& d, int fps) : GroupNode(d, fps)
    {
        for (auto& c : m_children)
            m_length = std::max(m_length, c->length());
    }
    void update(int64_t lo, int64_t hi, TweenRun& run) override
    {
        for (auto& c : m_children) {
            // A shorter child got its end value in the tick that reached its length; skipping it
            // now also keeps a call from running again.
            if (lo >= c->length())
                continue; // this one has finished
            c->update(lo, std::min(hi, c->length()), run);
            if (run.aborted())
                return;
        }
    }
    void seek(int64_t pos) override
    {
        for (auto& c : m_children)
            c->seek(std::min(pos, c->length()));
    }
};

class RepeatNode final : public GroupNode {
public:
    RepeatNode(const TweenStep::Desc& d, int fps) : GroupNode(d, fps), m_count(d.count)
    {
        int64_t one = child().length();
        // Rounding cannot make a positive length zero (see framesFor), but a guard keeps a loop from spinning.
        if (one <= 0)
            throw DeveloperError("Tween::repeat: the repeated step has a length of 0 frames");
        if (m_count == 0 || one >= kForeverFrames)
            m_length = kForeverFrames;
        else
            m_length = std::min(kForeverFrames, one * m_count);
    }
    // With a 12-frame child played twice, the tick (11, 12] covers passes 0 and 1: the child gets
    // (11, 12] and then (-1, 0], so calls at its end and at its start both run, and the start
    // value is what remains.
    void update(int64_t lo, int64_t hi, TweenRun& run) override
    {
        int64_t one = child().length();
        // An endless child never finishes its first pass, so positions go through unchanged.
        if (one >= kForeverFrames) {
            child().update(lo, hi, run);
            return;
        }
        int64_t first = lo < 0 ? 0 : lo / one;
        int64_t last = lastIteration(hi / one);
        for (int64_t k = first; k <= last; ++k) {
            int64_t base = k * one;
            // A position on a boundary ends one pass and starts the next (as in a sequence).
            child().update(std::max<int64_t>(lo - base, -1), std::min(hi - base, one), run);
            if (run.aborted())
                return;
        }
    }
    void seek(int64_t pos) override
    {
        int64_t one = child().length();
        if (one >= kForeverFrames) {
            child().seek(pos);
            return;
        }
        // The clamp keeps the very end in the last pass: for two passes of 12, position 24 would
        // be pass 2 but becomes pass 1 at frame 12, the end value. Position 12 shows frame 0 of
        // pass 1.
        int64_t k = lastIteration(pos / one);
        child().seek(std::min(pos - k * one, one));
    }

private:
    TweenNode& child() const { return *m_children.front(); }
    int64_t lastIteration(int64_t k) const { return m_count == 0 ? k : std::min<int64_t>(k, m_count - 1); }
    int m_count;
};

} // namespace

// Recursive through the GroupNode constructor. The result refers to the step's Desc without owning
// it, so the caller must keep the step.
std::unique_ptr<TweenNode> TweenNode::build(const TweenStep& step, int fps)
{
    const TweenStep::Desc& d = step.desc();
    switch (d.kind) {
    case TweenStep::Kind::To: return std::make_unique<PropsNode>(d, fps);
    case TweenStep::Kind::Bezier: return std::make_unique<BezierNode>(d, fps);
    case TweenStep::Kind::Setter: return std::make_unique<SetterNode>(d, fps);
    case TweenStep::Kind::Delay: return std::make_unique<DelayNode>(d, fps);
    case TweenStep::Kind::Call: return std::make_unique<CallNode>(d);
    case TweenStep::Kind::Sequence: return std::make_unique<SequenceNode>(d, fps);
    case TweenStep::Kind::Parallel: return std::make_unique<ParallelNode>(d, fps);
    case TweenStep::Kind::Repeat: return std::make_unique<RepeatNode>(d, fps);
    }
    throw DeveloperError("Tween: unknown step kind");
}

} // namespace plat
