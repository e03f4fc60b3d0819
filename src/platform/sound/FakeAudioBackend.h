#pragma once
// An audio device simulated on plat::clock(): nothing is heard, plays last
// exactly their length in virtual milliseconds, and every call is recorded so
// tests can check what the game asked for.
#include "platform/sound/AudioBackend.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class FakeAudioBackend final : public AudioBackend {
public:
    struct Event {
        enum class Kind { Play, Stop, Volume, Suspend, Resume, Finish };
        Kind kind;
        int voice = -1;       ///< the channel's voice (SoundChannel::voice()); -1 for Suspend/Resume
        std::string sound;    ///< name of the sound the voice plays
        double offsetMs = 0;  ///< Play: the offset; Stop: the position at the stop
        double volume = 0;    ///< Play, Volume: the gain
        int64_t atMs = 0;     ///< plat::clock().sinceStartMs() when it happened
    };

    void prepare(const SoundEntry& sound) override;
    int acquireVoice() override;
    void releaseVoice(int voice) override;
    void start(int voice, const SoundEntry& sound, double offsetMs, double gain) override;
    void stop(int voice) override;
    void setGain(int voice, double gain) override;
    double positionMs(int voice) const override;
    void suspend() override;
    void resume() override;
    void takeFinished(std::vector<int>& voices) override;

    const std::vector<Event>& events() const { return m_events; }
    std::vector<Event> events(Event::Kind kind) const;
    void clearEvents() { m_events.clear(); }
    /** Play events of one sound. */
    int playCount(std::string_view sound) const;

    bool suspended() const { return m_suspended; }
    /** True while the voice's play runs (or waits for resume). */
    bool sounding(int voice) const;
    double gain(int voice) const;
    /** Sounds prepared so far, in order. */
    const std::vector<std::string>& prepared() const { return m_prepared; }

private:
    struct Voice {
        bool inUse = false;
        bool active = false;
        std::string sound;
        double lengthMs = 0;
        double offsetMs = 0;
        double gain = 1;
        double runMs = 0;      // time played before the current run
        int64_t runStart = 0;  // clock at the start of the current run
        double heldMs = 0;     // position once the play is over
    };
    double elapsed(const Voice& v) const;
    Voice& voice(int v);
    const Voice& voice(int v) const;
    void record(Event::Kind kind, int voice, double offsetMs = 0, double volume = 0);

    std::vector<Voice> m_voices;
    std::vector<int> m_free;
    std::vector<Event> m_events;
    std::vector<std::string> m_prepared;
    bool m_suspended = false;
};

} // namespace plat
