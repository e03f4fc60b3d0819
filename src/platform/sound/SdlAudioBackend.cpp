#include "platform/sound/SdlAudioBackend.h"

#include "platform/core/Error.h"
#include "platform/sound/SoundBank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace plat {

namespace {
constexpr int kMaxVoices = 512;
}

struct SdlAudioBackend::Voice {
    // Shared with the audio thread.
    std::atomic<uint32_t> generation{0}; // bumped by every start and stop on the main thread
    std::atomic<uint32_t> endedGeneration{0}; // written by the finished callback
    std::atomic<uint64_t> bytes{0};      // counted by the gain effect: how far the play has got
    std::atomic<float> gain{1.0f};
    // Main thread only.
    int channel = -1;
    bool inUse = false;
    bool active = false;   // started and not yet finished or stopped
    bool pending = false;  // started while suspended; launched by resume()
    Mix_Chunk* chunk = nullptr; // the play's view into a Buffer (Mix_QuickLoad_RAW, owns nothing)
    double offsetMs = 0;
    double lengthMs = 0;
    double heldMs = 0;
};

struct SdlAudioBackend::Buffer {
    std::vector<uint8_t> bytes;   // converted samples, or empty when `decoded` holds them
    Mix_Chunk* decoded = nullptr; // a recording SDL_mixer decoded
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    ~Buffer()
    {
        if (decoded)
            Mix_FreeChunk(decoded);
    }
};

namespace {

SdlAudioBackend::Voice* g_voices = nullptr; // for the callbacks, which get only a channel number
bool g_open = false;

// Audio thread, SDL_mixer's lock held: atomics only.
void SDLCALL onChannelFinished(int channel)
{
    if (g_voices && channel >= 0 && channel < kMaxVoices) {
        SdlAudioBackend::Voice& v = g_voices[channel];
        v.endedGeneration.store(v.generation.load(std::memory_order_acquire), std::memory_order_release);
    }
}

// Audio thread: applies the voice's gain (above 1 too, saturating) and counts its progress.
// Registered before each Mix_PlayChannel, so no part of a play escapes it; SDL_mixer
// unregisters it when the play ends.
void SDLCALL gainEffect(int, void* stream, int len, void* udata)
{
    auto* v = static_cast<SdlAudioBackend::Voice*>(udata);
    v->bytes.fetch_add(uint64_t(len), std::memory_order_relaxed);
    const float g = v->gain.load(std::memory_order_relaxed);
    if (g == 1.0f)
        return;
    auto* s = static_cast<int16_t*>(stream);
    const int n = len / 2;
    const int32_t q = int32_t(std::lround(g * 4096.0f));
    for (int i = 0; i < n; ++i) {
        int32_t x = (int32_t(s[i]) * q) >> 12;
        s[i] = int16_t(std::clamp<int32_t>(x, -32768, 32767));
    }
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(const Options& o)
{
    if (g_open)
        throw DeveloperError("SdlAudioBackend: only one may be open at a time");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        trace(std::string("sound: no audio: ") + SDL_GetError());
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        trace(std::string("sound: no OGG decoder (WAV and recipes still play): ") + Mix_GetError());
    // allowed_changes 0: SDL converts to the hardware itself, so our chunks are always S16 stereo.
    if (Mix_OpenAudioDevice(o.frequency, AUDIO_S16SYS, 2, o.chunkSize, nullptr, 0) < 0) {
        trace(std::string("sound: cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    int voices = std::clamp(o.voices, 8, kMaxVoices);
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend(freq, channels, voices));
    Mix_ChannelFinished(onChannelFinished);
    return b;
}

SdlAudioBackend::SdlAudioBackend(int frequency, int channels, int voices)
    : m_frequency(frequency), m_channels(channels), m_frameBytes(2 * channels), m_mixChannels(voices),
      m_voices(new Voice[kMaxVoices])
{
    for (int i = 0; i < kMaxVoices; ++i)
        m_voices[size_t(i)].channel = i;
    g_voices = m_voices.get();
    g_open = true;
    Mix_AllocateChannels(m_mixChannels);
}

SdlAudioBackend::~SdlAudioBackend()
{
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (int i = 0; i < kMaxVoices; ++i) {
        if (m_voices[size_t(i)].chunk)
            Mix_FreeChunk(m_voices[size_t(i)].chunk);
    }
    m_buffers.clear();
    Mix_CloseAudio();
    g_voices = nullptr;
    g_open = false;
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioBackend::Voice& SdlAudioBackend::voice(int v) const
{
    if (v < 0 || v >= m_voicesUsed || !m_voices[size_t(v)].inUse)
        throw DeveloperError("SdlAudioBackend: voice " + std::to_string(v) + " is not in use");
    return m_voices[size_t(v)];
}

double SdlAudioBackend::bytesToMs(double bytes) const
{
    return bytes * 1000.0 / (double(m_frequency) * m_frameBytes);
}

void SdlAudioBackend::prepare(const SoundEntry& e)
{
    if (size_t(e.index) >= m_buffers.size())
        m_buffers.resize(size_t(e.index) + 1);
    auto buf = std::make_unique<Buffer>();
    if (e.pcm && !e.pcm->samples.empty()) {
        const PcmData& p = *e.pcm;
        SDL_AudioCVT cvt;
        int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(p.channels), p.sampleRate, AUDIO_S16SYS,
                                     Uint8(m_channels), m_frequency);
        size_t inBytes = p.samples.size() * 2;
        if (need < 0) {
            trace("sound: " + e.origin + ": cannot convert \"" + e.name + "\": " + SDL_GetError());
        } else {
            buf->bytes.resize(inBytes * size_t(std::max(1, cvt.len_mult)));
            std::memcpy(buf->bytes.data(), p.samples.data(), inBytes);
            if (need > 0) {
                cvt.buf = buf->bytes.data();
                cvt.len = int(inBytes);
                if (SDL_ConvertAudio(&cvt) < 0) {
                    trace("sound: " + e.origin + ": cannot convert \"" + e.name + "\": " + SDL_GetError());
                    buf->bytes.clear();
                } else {
                    buf->bytes.resize(size_t(cvt.len_cvt));
                }
            } else {
                buf->bytes.resize(inBytes);
            }
        }
    } else if (!e.recordingPath.empty()) {
        buf->decoded = Mix_LoadWAV(e.recordingPath.string().c_str());
        if (!buf->decoded)
            trace("sound: " + e.recordingPath.string() + ": cannot decode: " + Mix_GetError());
    }
    if (buf->decoded) {
        buf->data = buf->decoded->abuf;
        buf->size = buf->decoded->alen;
    } else {
        if (buf->bytes.empty() && e.lengthMs > 0) {
            // Undecodable: silence of the sound's length keeps the game's timing.
            size_t frames = size_t(e.lengthMs * m_frequency / 1000.0);
            buf->bytes.assign(frames * size_t(m_frameBytes), 0);
        }
        buf->data = buf->bytes.data();
        buf->size = uint32_t(buf->bytes.size());
    }
    buf->size -= buf->size % uint32_t(m_frameBytes);
    m_buffers[size_t(e.index)] = std::move(buf);
}

int SdlAudioBackend::acquireVoice()
{
    int v;
    if (!m_free.empty()) {
        v = m_free.back();
        m_free.pop_back();
    } else {
        if (m_voicesUsed >= kMaxVoices)
            throw DeveloperError("SdlAudioBackend: more than " + std::to_string(kMaxVoices)
                                 + " sound channels at once (are channels leaking?)");
        v = m_voicesUsed++;
        if (v >= m_mixChannels) {
            m_mixChannels = std::min(kMaxVoices, m_mixChannels * 2);
            Mix_AllocateChannels(m_mixChannels);
        }
    }
    Voice& vc = m_voices[size_t(v)];
    vc.inUse = true;
    vc.active = vc.pending = false;
    vc.heldMs = 0;
    return v;
}

void SdlAudioBackend::releaseVoice(int v)
{
    Voice& vc = voice(v);
    halt(vc);
    vc.inUse = false;
    m_free.push_back(v);
}

// Main thread. After Mix_HaltChannel returns, no callback of the halted play is
// still to come (SDL_mixer calls it inside, under its lock), and bumping the
// generation makes the one it left behind stale.
void SdlAudioBackend::halt(Voice& v)
{
    Mix_HaltChannel(v.channel);
    Mix_UnregisterAllEffects(v.channel); // a pending start registered none, a finished play lost it: either way clean
    v.generation.fetch_add(1, std::memory_order_acq_rel);
    if (v.chunk) {
        Mix_FreeChunk(v.chunk); // frees the view only, never the Buffer's samples
        v.chunk = nullptr;
    }
    v.active = v.pending = false;
}

void SdlAudioBackend::launch(Voice& v)
{
    v.pending = false;
    if (!Mix_RegisterEffect(v.channel, gainEffect, nullptr, &v))
        trace(std::string("sound: no gain effect (plays at the recorded level): ") + Mix_GetError());
    if (Mix_PlayChannel(v.channel, v.chunk, 0) < 0) {
        trace(std::string("sound: cannot play: ") + Mix_GetError());
        Mix_UnregisterAllEffects(v.channel);
        v.endedGeneration.store(v.generation.load()); // reported as finished, so the game's timing goes on
    }
}

void SdlAudioBackend::start(int vi, const SoundEntry& e, double offsetMs, double gain)
{
    Voice& v = voice(vi);
    if (size_t(e.index) >= m_buffers.size() || !m_buffers[size_t(e.index)])
        prepare(e);
    const Buffer& buf = *m_buffers[size_t(e.index)];
    halt(v);
    v.bytes.store(0);
    v.gain.store(float(clampGain(gain)));
    v.offsetMs = std::max(0.0, offsetMs);
    v.lengthMs = bytesToMs(buf.size);
    v.heldMs = v.offsetMs;
    v.active = true;

    uint64_t offsetBytes = uint64_t(v.offsetMs * m_frequency / 1000.0) * uint64_t(m_frameBytes);
    if (offsetBytes >= buf.size) {
        v.offsetMs = v.lengthMs;
        v.endedGeneration.store(v.generation.load()); // nothing left to play: finished
        return;
    }
    // A second chunk over the same samples starts the play at the offset without copying.
    v.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(buf.data + offsetBytes), Uint32(buf.size - offsetBytes));
    if (!v.chunk) {
        trace(std::string("sound: cannot make a chunk: ") + Mix_GetError());
        v.endedGeneration.store(v.generation.load());
        return;
    }
    if (m_suspended)
        v.pending = true;
    else
        launch(v);
}

void SdlAudioBackend::stop(int vi)
{
    Voice& v = voice(vi);
    if (!v.active)
        return;
    v.heldMs = positionMs(vi);
    halt(v);
}

void SdlAudioBackend::setGain(int vi, double gain)
{
    voice(vi).gain.store(float(clampGain(gain)), std::memory_order_relaxed);
}

double SdlAudioBackend::positionMs(int vi) const
{
    const Voice& v = voice(vi);
    if (!v.active)
        return v.heldMs;
    return std::min(v.lengthMs, v.offsetMs + bytesToMs(double(v.bytes.load(std::memory_order_relaxed))));
}

void SdlAudioBackend::suspend()
{
    if (m_suspended)
        return;
    m_suspended = true;
    Mix_Pause(-1);
}

void SdlAudioBackend::resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    Mix_Resume(-1);
    for (int i = 0; i < m_voicesUsed; ++i) {
        Voice& v = m_voices[size_t(i)];
        if (v.inUse && v.active && v.pending)
            launch(v);
    }
}

void SdlAudioBackend::takeFinished(std::vector<int>& voices)
{
    for (int i = 0; i < m_voicesUsed; ++i) {
        Voice& v = m_voices[size_t(i)];
        if (!v.inUse || !v.active || v.pending)
            continue;
        if (v.endedGeneration.load(std::memory_order_acquire) == v.generation.load(std::memory_order_acquire)) {
            v.active = false;
            v.heldMs = v.lengthMs;
            voices.push_back(i);
        }
    }
}

} // namespace plat
