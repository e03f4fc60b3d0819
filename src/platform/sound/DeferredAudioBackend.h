#pragma once
// An audio device that opens on a thread of its own, so the first frame never
// waits for it (a device that fails can take a tenth of a second to say so).
// Until it is open, a simulated device stands in: voices, plays, positions and
// completions go on by the clock, silently. Once it is open, what is playing
// moves over at its position and everything goes to the device from then on;
// when it cannot be opened, the simulated device stays, as without audio.
#include "platform/sound/AudioBackend.h"

#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace plat {

class FakeAudioBackend;

class DeferredAudioBackend final : public AudioBackend {
public:
    /** Runs open on a thread now; null from it means no device. */
    explicit DeferredAudioBackend(std::function<std::unique_ptr<AudioBackend>()> open);
    ~DeferredAudioBackend() override;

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

    /** Whether the device has been opened and taken over (false while opening, and without a device). */
    bool onDevice() const { return m_device != nullptr; }
    /** Waits for the open to end and moves over to the device if it opened (tests). */
    void waitForDevice();

private:
    struct Voice {
        bool acquired = false;
        bool playing = false;
        const SoundEntry* sound = nullptr;
        double gain = 1;
        int deviceVoice = -1;
    };
    /** Takes the device over when the open has ended; cheap when it has not. */
    void poll(bool wait = false);
    AudioBackend& current() const;

    std::future<std::unique_ptr<AudioBackend>> m_opening;
    std::unique_ptr<FakeAudioBackend> m_standIn;
    std::unique_ptr<AudioBackend> m_device;
    bool m_settled = false; // the open has ended (device or none)
    bool m_suspended = false;
    std::vector<Voice> m_voices; // by the voice numbers handed out (the stand-in's)
    std::vector<const SoundEntry*> m_prepared;
    std::vector<int> m_finished; // stand-in completions collected at the move, delivered next
};

} // namespace plat
