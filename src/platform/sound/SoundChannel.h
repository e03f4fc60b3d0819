#pragma once
// One voice that plays one sound at a time, held by the game (one per effect
// id, one for the music). Playing again on the same channel replaces the
// current play; a replaced or stopped play never completes.
#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class SoundSystem;

class SoundChannel final : public RefCounted {
public:
    using Listener = std::function<void(SoundChannel&)>;

    /**
     * Starts `sound` offsetMs into its recording at volume (0..kMaxGain, 1 as
     * recorded), replacing what this channel played. Throws DeveloperError for
     * a name the sound bank does not know.
     */
    void play(std::string_view sound, double offsetMs = 0, double volume = 1);
    /** Stops the play; its position stays readable; no completion follows. */
    void stop();
    /** True from play() until the play completes or is stopped (also while the system is suspended). */
    bool playing() const { return m_state == State::Playing; }

    /** Milliseconds into the recording: live while playing, frozen at a stop, the length after completion, 0 before any play. */
    double positionMs() const;
    /** Live volume change (clamped to 0..kMaxGain); kept for this play only, the next play() sets its own. */
    void setVolume(double volume);
    double volume() const { return m_volume; }

    /** Name of the current (or last) sound; "" before any play. */
    const std::string& sound() const;
    /** Length in milliseconds of the current (or last) sound. */
    double lengthMs() const;
    /** The backend's voice: what FakeAudioBackend's events name. */
    int voice() const { return m_voice; }

    /**
     * Called from SoundSystem::update() when a play runs to its end. A listener
     * may play, stop, or drop the last Ref of this channel.
     */
    int onComplete(Listener fn);
    /** Bound to an owner: skipped and dropped once the owner is gone. */
    template <class R> int onComplete(const WeakRef<R>& owner, void (R::*method)(SoundChannel&))
    {
        return addListener([owner, method](SoundChannel& ch) {
            Ref<R> o = owner.lock();
            if (!o)
                return false;
            (o.get()->*method)(ch);
            return true;
        });
    }
    void removeListener(int id);
    void removeListeners() { m_listeners.clear(); }

    ~SoundChannel() override;

private:
    friend class SoundSystem;
    enum class State { Idle, Playing, Stopped, Completed };
    struct Entry {
        int id;
        std::function<bool(SoundChannel&)> fn; // false: the owner is gone, drop it
    };

    SoundChannel(SoundSystem* system, int voice) : m_system(system), m_voice(voice) {}
    int addListener(std::function<bool(SoundChannel&)> fn);
    void complete();

    SoundSystem* m_system; // null once the system is gone
    int m_voice;
    State m_state = State::Idle;
    uint64_t m_serial = 0; // counts plays, so a completion knows whether its play is still the current one
    int m_sound = -1;
    double m_volume = 1;
    double m_heldPosition = 0;
    std::vector<Entry> m_listeners;
    int m_nextListener = 1;
};

} // namespace plat
