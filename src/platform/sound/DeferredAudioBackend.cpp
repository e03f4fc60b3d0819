#include "platform/sound/DeferredAudioBackend.h"

#include "platform/sound/FakeAudioBackend.h"

#include <chrono>

namespace plat {

// The async policy matters: a deferred future never reports ready to the zero wait in poll().
DeferredAudioBackend::DeferredAudioBackend(std::function<std::unique_ptr<AudioBackend>()> open)
    : m_opening(std::async(std::launch::async, std::move(open))), m_standIn(std::make_unique<FakeAudioBackend>())
{
}

DeferredAudioBackend::~DeferredAudioBackend()
{
    // No longer valid once poll() has taken the result.
    if (m_opening.valid())
        m_opening.wait(); // the device, if it opens now, closes with the future
}

void DeferredAudioBackend::waitForDevice() { poll(true); }

void DeferredAudioBackend::poll(bool wait)
{
    if (m_settled)
        return;
    if (!wait && m_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // Set before get(), which empties the future and rethrows what the opener threw; later polls
    // then return early.
    m_settled = true;
    std::unique_ptr<AudioBackend> device = m_opening.get();
    if (!device)
        return; // no device: the stand-in goes on
    // What ended on the stand-in is still told; what plays goes on from where it is.
    std::vector<int> ended;
    // Drained before the move, so a play that has ended is not started again on the device.
    m_standIn->takeFinished(ended);
    for (int v : ended) {
        m_voices[size_t(v)].playing = false;
        m_finished.push_back(v);
    }
    for (const SoundEntry* e : m_prepared)
        device->prepare(*e);
    // Suspended before the starts below, so that they wait for resume().
    if (m_suspended)
        device->suspend();
    for (size_t v = 0; v < m_voices.size(); ++v) {
        Voice& voice = m_voices[v];
        if (!voice.acquired)
            continue;
        voice.deviceVoice = device->acquireVoice();
        if (voice.playing)
            device->start(voice.deviceVoice, *voice.sound, m_standIn->positionMs(int(v)), voice.gain);
    }
    m_device = std::move(device);
}

void DeferredAudioBackend::prepare(const SoundEntry& sound)
{
    poll();
    if (m_device) {
        m_device->prepare(sound);
        return;
    }
    // Keeps the address, so the sound must outlive the move to the device.
    m_prepared.push_back(&sound);
    m_standIn->prepare(sound);
}

int DeferredAudioBackend::acquireVoice()
{
    poll();
    // Voice numbers are the stand-in's always, so a move never renumbers the game's channels.
    int v = m_standIn->acquireVoice();
    if (size_t(v) >= m_voices.size())
        m_voices.resize(size_t(v) + 1);
    // Device voice -1 means none yet; poll() fills it in at the move.
    m_voices[size_t(v)] = Voice{true, false, nullptr, 1, m_device ? m_device->acquireVoice() : -1};
    return v;
}

void DeferredAudioBackend::releaseVoice(int voice)
{
    poll();
    Voice& v = m_voices.at(size_t(voice));
    if (m_device && v.deviceVoice >= 0)
        m_device->releaseVoice(v.deviceVoice);
    m_standIn->releaseVoice(voice);
    v = Voice{};
}

void DeferredAudioBackend::start(int voice, const SoundEntry& sound, double offsetMs, double gain)
{
    poll();
    Voice& v = m_voices.at(size_t(voice));
    v.playing = true;
    v.sound = &sound;
    v.gain = gain;
    if (m_device)
        m_device->start(v.deviceVoice, sound, offsetMs, gain);
    else
        m_standIn->start(voice, sound, offsetMs, gain);
}

void DeferredAudioBackend::stop(int voice)
{
    poll();
    Voice& v = m_voices.at(size_t(voice));
    v.playing = false;
    if (m_device)
        m_device->stop(v.deviceVoice);
    else
        m_standIn->stop(voice);
}

void DeferredAudioBackend::setGain(int voice, double gain)
{
    poll();
    Voice& v = m_voices.at(size_t(voice));
    v.gain = gain;
    if (m_device)
        m_device->setGain(v.deviceVoice, gain);
    else
        m_standIn->setGain(voice, gain);
}

double DeferredAudioBackend::positionMs(int voice) const
{
    // Does not poll, so the move cannot happen during this call.
    const Voice& v = m_voices.at(size_t(voice));
    return m_device ? m_device->positionMs(v.deviceVoice) : m_standIn->positionMs(voice);
}

void DeferredAudioBackend::suspend()
{
    poll();
    // Set after poll(), so a move made by this very call does not suspend the device twice.
    m_suspended = true;
    current().suspend();
}

void DeferredAudioBackend::resume()
{
    poll();
    m_suspended = false;
    current().resume();
}

void DeferredAudioBackend::takeFinished(std::vector<int>& voices)
{
    poll();
    voices.insert(voices.end(), m_finished.begin(), m_finished.end());
    m_finished.clear();
    if (!m_device) {
        // The caller's list may already hold entries: with two in it, ours begin at index 2.
        size_t from = voices.size();
        m_standIn->takeFinished(voices);
        for (size_t i = from; i < voices.size(); ++i)
            m_voices[size_t(voices[i])].playing = false;
        return;
    }
    std::vector<int> ended;
    m_device->takeFinished(ended);
    // Device numbers are mapped back to the caller's; released slots are skipped.
    for (int dv : ended) {
        for (size_t v = 0; v < m_voices.size(); ++v) {
            if (m_voices[v].acquired && m_voices[v].deviceVoice == dv) {
                m_voices[v].playing = false;
                voices.push_back(int(v));
                break;
            }
        }
    }
}

AudioBackend& DeferredAudioBackend::current() const
{
    return m_device ? *m_device : static_cast<AudioBackend&>(*m_standIn);
}

} // namespace plat
