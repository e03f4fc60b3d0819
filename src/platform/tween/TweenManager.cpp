/*
 * Runs tweens frame by frame and hands out handles to them. Tweens live in the slots of a shared
 * core; a handle names a slot and a generation, and each handle call looks both up again, so a
 * handle to an ended tween does nothing. create() leaves a tween stopped, play() lets tick()
 * advance it one frame per call, and finishing, killing or losing a target releases the slot.
 * Callbacks may change tweens while tick() runs, so it works on a snapshot and checks each entry
 * again before using it.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Error.h"
#include "platform/tween/TweenNodes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat {

namespace {

enum class TweenState { Stopped, Playing };

struct Instance final : TweenRun {
    TweenStep step; // keeps the descriptions the nodes refer to
    std::unique_ptr<TweenNode> root;
    WeakRef<RefCounted> owner;
    // Tells "no owner given" from "owner has died", since the weak reference is not alive in
    // either case.
    bool hasOwner = false;
    std::function<void()> onComplete;
    TweenState state = TweenState::Stopped;
    int64_t pos = 0;
    // True while the tween sits at its start and frame 0 has not been run; seeking back to frame 0
    // sets it again.
    bool fresh = true;
    bool dead = false;
    uint64_t moves = 0; // bumped by seek and kill, so a running update stops

    explicit Instance(const TweenStep& s) : step(s) {}
    // Compares with the count noted by beginRun(), so only a seek or kill made during the current
    // update counts.
    bool aborted() const override { return dead || moves != m_movesAtStart; }
    void beginRun() { m_movesAtStart = moves; }
    bool finite() const { return root->length() < kForeverFrames; }
    bool targetsAlive() const { return (!hasOwner || owner.alive()) && root->alive(); }

private:
    uint64_t m_movesAtStart = 0;
};

struct Slot {
    uint32_t generation = 1;
    std::shared_ptr<Instance> inst;
};

} // namespace

struct TweenManagerCore {
    int fps;
    int64_t ticks = 0;
    bool ticking = false;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<std::pair<uint32_t, uint32_t>> order; // (slot, generation) in the order the tweens were made

    Instance* find(uint32_t index, uint32_t generation) const
    {
        // Releasing slot 3 at generation 1 moves it to 2, so the next tween there gets (3, 2) and
        // a handle holding (3, 1) finds nothing.
        if (index >= slots.size() || slots[index].generation != generation)
            return nullptr;
        return slots[index].inst.get();
    }
    /** Ends a tween: the slot's generation moves on, so its handles go stale. */
    void release(uint32_t index)
    {
        Slot& s = slots[index];
        if (!s.inst)
            return;
        // dead and moves are set before the reference is dropped, so that an update of this tween
        // further up the stack sees aborted() and stops.
        s.inst->dead = true;
        ++s.inst->moves;
        s.inst.reset(); // a running update keeps its own reference
        ++s.generation;
        freeSlots.push_back(index);
    }
};

// --- handle -----------------------------------------------------------------

namespace {
struct Found {
    // Holds the core for the length of the handle call; inst is a plain pointer into it and must
    // not be kept longer.
    std::shared_ptr<TweenManagerCore> core;
    Instance* inst = nullptr;
    explicit operator bool() const { return inst != nullptr; }
};
} // namespace

static Found lookup(const std::weak_ptr<TweenManagerCore>& weak, uint32_t index, uint32_t generation)
{
    Found f;
    f.core = weak.lock();
    if (f.core)
        f.inst = f.core->find(index, generation);
    return f;
}

bool TweenHandle::valid() const { return bool(lookup(m_core, m_index, m_generation)); }

bool TweenHandle::isPlaying() const
{
    Found f = lookup(m_core, m_index, m_generation);
    return f && f.inst->state == TweenState::Playing;
}

void TweenHandle::play()
{
    Found f = lookup(m_core, m_index, m_generation);
    if (!f || f.inst->state == TweenState::Playing)
        return;
    f.inst->state = TweenState::Playing;
    // A tween stopped midway is not fresh and simply goes on from its position.
    if (f.inst->fresh)
        f.inst->root->seek(0); // so a fromTo shows its start values from this frame on
}

void TweenHandle::stop()
{
    if (Found f = lookup(m_core, m_index, m_generation))
        f.inst->state = TweenState::Stopped;
}

void TweenHandle::seek(double seconds)
{
    Found f = lookup(m_core, m_index, m_generation);
    if (!f)
        return;
    if (std::isnan(seconds))
        throw DeveloperError("TweenHandle::seek: seconds is NaN");
    // Rounds to the nearest frame: 0.5 seconds at 30 frames per second is frame 15. The limit is
    // tested as a double, before the cast, because a huge value would not fit int64_t.
    double frames = std::round(seconds * f.core->fps);
    seekFrames(frames >= static_cast<double>(kForeverFrames) ? kForeverFrames : static_cast<int64_t>(frames));
}

void TweenHandle::seekFrames(int64_t frame)
{
    Found f = lookup(m_core, m_index, m_generation);
    if (!f)
        return;
    Instance& in = *f.inst;
    // Seeking a 30-frame tween to 45 lands on 30; if it is playing, the next tick completes it
    // without another update. An endless tween stops one short of kForeverFrames.
    frame = std::clamp<int64_t>(frame, 0, in.finite() ? in.root->length() : kForeverFrames - 1);
    ++in.moves;
    in.pos = frame;
    in.fresh = frame == 0;
    in.root->seek(frame);
}

void TweenHandle::onComplete(std::function<void()> fn)
{
    if (Found f = lookup(m_core, m_index, m_generation))
        f.inst->onComplete = std::move(fn);
}

// Ends the tween without running its completion callback.
void TweenHandle::kill()
{
    if (Found f = lookup(m_core, m_index, m_generation))
        f.core->release(m_index);
}

int64_t TweenHandle::positionFrames() const
{
    Found f = lookup(m_core, m_index, m_generation);
    return f ? f.inst->pos : 0;
}

double TweenHandle::position() const
{
    Found f = lookup(m_core, m_index, m_generation);
    return f ? static_cast<double>(f.inst->pos) / f.core->fps : 0.0;
}

int64_t TweenHandle::durationFrames() const
{
    Found f = lookup(m_core, m_index, m_generation);
    if (!f)
        return 0;
    // -1 stands for an endless tween, while 0 is also the answer of a stale handle.
    return f.inst->finite() ? f.inst->root->length() : -1;
}

double TweenHandle::duration() const
{
    Found f = lookup(m_core, m_index, m_generation);
    if (!f)
        return 0;
    if (!f.inst->finite())
        return std::numeric_limits<double>::infinity();
    return static_cast<double>(f.inst->root->length()) / f.core->fps;
}

// --- manager ----------------------------------------------------------------

TweenManager::TweenManager(int framesPerSecond) : m_core(std::make_shared<TweenManagerCore>())
{
    // position() and duration() divide by this rate, so zero must not get through.
    if (framesPerSecond <= 0)
        throw DeveloperError("TweenManager: frames per second must be positive, got " + std::to_string(framesPerSecond));
    m_core->fps = framesPerSecond;
}

TweenManager::~TweenManager() = default;

TweenHandle TweenManager::create(const TweenStep& step, const RefCounted* owner)
{
    auto inst = std::make_shared<Instance>(step);
    // The nodes are built before a slot is taken, so a throw here leaves the slots unchanged.
    inst->root = TweenNode::build(step, m_core->fps);
    if (owner) {
        inst->owner = owner;
        inst->hasOwner = true;
    }
    TweenManagerCore& c = *m_core;
    uint32_t index;
    if (!c.freeSlots.empty()) {
        // The slot keeps the generation that release() raised, which sets the new handle apart
        // from older ones to the same slot.
        index = c.freeSlots.back();
        c.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(c.slots.size());
        c.slots.emplace_back();
    }
    c.slots[index].inst = std::move(inst);
    c.order.emplace_back(index, c.slots[index].generation);
    return TweenHandle(m_core, index, c.slots[index].generation);
}

TweenHandle TweenManager::play(const TweenStep& step, const RefCounted* owner)
{
    TweenHandle h = create(step, owner);
    h.play();
    return h;
}

void TweenManager::tick()
{
    TweenManagerCore& c = *m_core;
    // A callback must not call tick(): a nested run would advance tweens twice in one frame.
    if (c.ticking)
        throw DeveloperError("TweenManager::tick called from inside a tick");
    c.ticking = true;
    struct Reset {
        TweenManagerCore& c;
        ~Reset() { c.ticking = false; }
    } reset{c};
    ++c.ticks;

    // Snapshot first: tweens made or played by callbacks below wait for the next tick.
    struct Entry {
        uint32_t index, generation;
        std::shared_ptr<Instance> inst;
        bool playing;
    };
    std::vector<Entry> snapshot;
    snapshot.reserve(c.order.size());
    for (auto [index, generation] : c.order) {
        const Slot& s = c.slots[index];
        if (s.inst && s.generation == generation)
            snapshot.push_back({index, generation, s.inst, s.inst->state == TweenState::Playing});
    }
    // Keep core alive: a callback may destroy the manager's owner; the snapshot holds the instances.
    std::shared_ptr<TweenManagerCore> keep = m_core;

    for (Entry& e : snapshot) {
        Instance& in = *e.inst;
        if (c.find(e.index, e.generation) != &in)
            continue; // killed by an earlier callback
        // Checked before the playing state, so stopped tweens with a dead target are released as
        // well, without a completion.
        if (!in.targetsAlive()) {
            c.release(e.index);
            continue;
        }
        // Both states must be playing: the first keeps out tweens started by a callback in this
        // tick, the second those stopped by one.
        if (!e.playing || in.state != TweenState::Playing)
            continue;
        int64_t length = in.root->length();
        if (in.pos < length || in.fresh) { // a fresh tween of length 0 (calls only) still runs its calls
            // Starting from -1 rather than 0 sets a first run apart from one that has already
            // passed frame 0.
            int64_t lo = in.fresh ? -1 : in.pos;
            // pos moves before the update runs, so a seek made by a call step is not overwritten
            // afterwards.
            in.pos = std::min(in.pos + 1, length);
            in.fresh = false;
            in.beginRun();
            in.root->update(lo, in.pos, in);
            if (in.aborted())
                continue; // a call step moved or killed this tween; it has said what happens next
        }
        // A tween stopped by its own last frame stays in its slot at full length; a later play()
        // completes it on the next tick.
        if (in.pos < length || in.state != TweenState::Playing)
            continue;
        // A call step in this last frame may have dropped the target: then no completion.
        bool alive = in.targetsAlive();
        // Taken out before the release, so the completion can still run while the handle already
        // reports the tween as gone.
        std::function<void()> done = std::move(in.onComplete);
        c.release(e.index); // marked finished before the completion runs
        if (alive && done)
            done();
    }

    // Pairs of ended tweens are dropped only here, after the callbacks; remove_if keeps the
    // creation order of the rest.
    c.order.erase(std::remove_if(c.order.begin(), c.order.end(),
                                 [&c](auto& o) { return c.find(o.first, o.second) == nullptr; }),
                  c.order.end());
}

int TweenManager::framesPerSecond() const { return m_core->fps; }
int64_t TweenManager::ticks() const { return m_core->ticks; }

size_t TweenManager::size() const
{
    // Stopped tweens count too; empty slots waiting for reuse do not.
    return std::count_if(m_core->slots.begin(), m_core->slots.end(), [](const Slot& s) { return s.inst != nullptr; });
}

size_t TweenManager::playingCount() const
{
    return std::count_if(m_core->slots.begin(), m_core->slots.end(),
                         [](const Slot& s) { return s.inst && s.inst->state == TweenState::Playing; });
}

// Ends the whole tween, including parts that animate something else, and runs no completion.
// release() never resizes slots, so the loop's indexes stay valid.
void TweenManager::killTweensOf(const DisplayObject* target)
{
    for (uint32_t i = 0; i < m_core->slots.size(); ++i)
        if (m_core->slots[i].inst && m_core->slots[i].inst->root->animates(target))
            m_core->release(i);
}

void TweenManager::killAll()
{
    for (uint32_t i = 0; i < m_core->slots.size(); ++i)
        m_core->release(i);
}

} // namespace plat
