#pragma once
// What SoundSystem needs of an audio device. Two implementations:
// SdlAudioBackend (SDL2_mixer, desktop) and FakeAudioBackend (virtual clock,
// headless host and tests). All calls come from the main thread.
#include <algorithm>
#include <vector>

namespace plat {

struct SoundEntry;

/** The loudest a play may be: 2.5 times the recorded level (louder samples saturate). */
constexpr double kMaxGain = 2.5;

/** 0..kMaxGain; negative and NaN give silence. */
inline double clampGain(double g) { return g >= 0 ? std::min(g, kMaxGain) : 0.0; }

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /**
     * Makes a sound playable (decode, convert to the device format). Called once
     * per sound before its first start. A sound that cannot be decoded plays as
     * silence of its length, so the game's timing stays the same (traced).
     */
    virtual void prepare(const SoundEntry& sound) = 0;

    /** A voice for one channel, kept until released; voices are reused. */
    virtual int acquireVoice() = 0;
    virtual void releaseVoice(int voice) = 0;

    /**
     * Starts the prepared sound on the voice, offsetMs into it, replacing
     * whatever the voice played: the replaced play never reports finishing.
     * gain is 0..kMaxGain. An offset at or past the end finishes at once
     * (reported by the next takeFinished()).
     */
    virtual void start(int voice, const SoundEntry& sound, double offsetMs, double gain) = 0;
    /** Stops the voice's play; it never reports finishing. */
    virtual void stop(int voice) = 0;
    virtual void setGain(int voice, double gain) = 0;
    /** Milliseconds into the recording of the voice's current or last play. */
    virtual double positionMs(int voice) const = 0;

    /** Pauses every voice with its position; starts made meanwhile wait for resume(). */
    virtual void suspend() = 0;
    virtual void resume() = 0;

    /** Appends the voices whose play ran to its end since the last call. Only SoundSystem::update() calls it. */
    virtual void takeFinished(std::vector<int>& voices) = 0;
};

} // namespace plat
