#pragma once
// Runs tweens, one tick per frame of the host's clock.
//
// Rules (pinned by tests):
// - A tween moves one frame per tick while it plays; its time is frames / fps
//   seconds (fps is 24, the stage's frame rate), never a sum of floats.
// - play() of a fresh tween shows its position 0 at once; each tick then moves
//   one frame and runs the call steps it reaches. The completion runs in the
//   tick that reaches the end, after the tween is marked finished (the handle
//   is stale by then), so it may start or kill tweens safely. Tweens started
//   during a tick first move in the next one.
// - stop() pauses where it is; stopping is not completing. play() goes on.
// - seek(seconds) moves the playhead and shows the values there without
//   running call steps or the completion; steps at or before the new position
//   count as passed. seek(0) makes the tween fresh again. A playing tween sought
//   to its end completes on the next tick.
// - A tween whose target (or call/setter receiver, or owner) is gone ends at
//   the next tick without its completion, playing or stopped.
// - Handles carry a generation: a handle of a finished or killed tween, or of a
//   destroyed manager, does nothing and reports not playing.
#include "platform/tween/TweenStep.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

struct TweenManagerCore;

class TweenHandle {
public:
    TweenHandle() = default;

    /** True while the tween exists (playing or stopped). */
    bool valid() const;
    bool isPlaying() const;
    void play();
    void stop();
    /** Moves the playhead (seconds, rounded to frames, clamped to 0..duration). */
    void seek(double seconds);
    void seekFrames(int64_t frame);
    /** Runs once when the tween plays to its end (not on stop, kill or a dead target). Replaces an earlier one. */
    void onComplete(std::function<void()> fn);
    /** Ends the tween now without its completion. */
    void kill();

    /** Playhead in frames / in seconds; 0 for a stale handle. */
    int64_t positionFrames() const;
    double position() const;
    /** Length in frames (-1 forever) / in seconds (infinity forever); 0 for a stale handle. */
    int64_t durationFrames() const;
    double duration() const;

    bool operator==(const TweenHandle& o) const { return m_index == o.m_index && m_generation == o.m_generation && sameManager(o); }

private:
    friend class TweenManager;
    TweenHandle(std::weak_ptr<TweenManagerCore> core, uint32_t index, uint32_t generation)
        : m_core(std::move(core)), m_index(index), m_generation(generation) {}
    bool sameManager(const TweenHandle& o) const { return !m_core.owner_before(o.m_core) && !o.m_core.owner_before(m_core); }
    std::weak_ptr<TweenManagerCore> m_core;
    uint32_t m_index = 0;
    uint32_t m_generation = 0;
};

class TweenManager {
public:
    explicit TweenManager(int framesPerSecond = 24);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /** A stopped tween at position 0. With an owner, it ends quietly once the owner is gone. */
    TweenHandle create(const TweenStep& step, const RefCounted* owner = nullptr);
    /** create() and play(). */
    TweenHandle play(const TweenStep& step, const RefCounted* owner = nullptr);

    /** One frame for every playing tween (the frame loop calls it once per frame). */
    void tick();

    int framesPerSecond() const;
    /** Ticks run so far. */
    int64_t ticks() const;
    /** Tweens that exist (playing or stopped). */
    size_t size() const;
    size_t playingCount() const;
    /** Ends every tween that animates this object, without completions. */
    void killTweensOf(const DisplayObject* target);
    void killAll();

private:
    std::shared_ptr<TweenManagerCore> m_core;
};

} // namespace plat
