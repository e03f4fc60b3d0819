#pragma once
// The desktop audio device: SDL2_mixer, one mixer channel per voice, every
// sound a chunk in the device format. Only the desktop host opens it; nothing
// here touches SDL before open().
//
// Threading: SDL_mixer calls our finished callback and gain effect on its audio
// thread with its lock held. They only touch atomics of the voice (never Mix_*,
// which would deadlock; never Mix_FreeChunk, which recurses in 2.6.2). The
// main thread reads the atomics in takeFinished().
#include "platform/sound/AudioBackend.h"

#include <memory>
#include <vector>

struct Mix_Chunk;

namespace plat {

class SdlAudioBackend final : public AudioBackend {
public:
    struct Options {
        int frequency = 44100;
        /** Device buffer in sample frames: latency against underruns. */
        int chunkSize = 1024;
        /** Mixer channels opened at start (more are added as channels are created). */
        int voices = 96;
    };

    /** Opens SDL's audio and SDL_mixer; null (and a trace) when there is no audio device. One at a time. */
    static std::unique_ptr<SdlAudioBackend> open(const Options& options);
    static std::unique_ptr<SdlAudioBackend> open() { return open(Options{}); }
    ~SdlAudioBackend() override;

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

    int deviceFrequency() const { return m_frequency; }
    int deviceChannels() const { return m_channels; }

    struct Voice;   // shared with the audio thread
    struct Buffer;  // one sound in the device format

private:
    SdlAudioBackend(int frequency, int channels, int voices);
    Voice& voice(int v) const;
    void halt(Voice& v);
    void launch(Voice& v);
    double bytesToMs(double bytes) const;

    int m_frequency;
    int m_channels;
    int m_frameBytes;
    int m_mixChannels;
    std::unique_ptr<Voice[]> m_voices; // fixed: the audio thread keeps pointers into it
    int m_voicesUsed = 0;
    std::vector<int> m_free;
    std::vector<std::unique_ptr<Buffer>> m_buffers; // by sound index
    bool m_suspended = false;
};

} // namespace plat
