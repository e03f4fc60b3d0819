#include "platform/sound/SoundSystem.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace plat {

SoundSystem::SoundSystem(std::unique_ptr<AudioBackend> backend, SoundBank bank)
    : m_backend(std::move(backend)), m_bank(std::move(bank)), m_prepared(m_bank.size(), 0)
{
    if (!m_backend)
        throw DeveloperError("SoundSystem: no audio backend");
}

SoundSystem::~SoundSystem()
{
    // Channels the game still holds outlive us: cut them loose first, so their
    // destructors (run below when the keep-alive refs go) do not call back.
    for (size_t v = 0; v < m_byVoice.size(); ++v) {
        SoundChannel* ch = m_byVoice[v];
        if (!ch)
            continue;
        if (ch->m_state == SoundChannel::State::Playing) {
            ch->m_heldPosition = m_backend->positionMs(int(v));
            m_backend->stop(int(v));
            ch->m_state = SoundChannel::State::Stopped;
        }
        m_backend->releaseVoice(int(v));
        ch->m_system = nullptr;
        ch->m_sound = -1;
    }
    m_keepAlive.clear();
}

const SoundEntry& SoundSystem::entry(std::string_view sound) const
{
    const SoundEntry* e = m_bank.find(sound);
    if (!e)
        throw DeveloperError("sound: no sound named \"" + std::string(sound) + "\"");
    return *e;
}

double SoundSystem::lengthMs(std::string_view sound) const
{
    return entry(sound).lengthMs;
}

void SoundSystem::ensurePrepared(const SoundEntry& e)
{
    if (!m_prepared[size_t(e.index)]) {
        m_bank.await(e.index); // a sound still being synthesized: wait for this one only
        m_backend->prepare(e);
        m_prepared[size_t(e.index)] = 1;
    }
}

void SoundSystem::preload(std::string_view sound)
{
    ensurePrepared(entry(sound));
}

Ref<SoundChannel> SoundSystem::createChannel()
{
    int v = m_backend->acquireVoice();
    if (size_t(v) >= m_byVoice.size()) {
        m_byVoice.resize(size_t(v) + 1, nullptr);
        m_keepAlive.resize(size_t(v) + 1);
    }
    Ref<SoundChannel> ch = adopt(new SoundChannel(this, v));
    m_byVoice[size_t(v)] = ch.get();
    return ch;
}

Ref<SoundChannel> SoundSystem::play(std::string_view sound, double offsetMs, double volume)
{
    const SoundEntry& e = entry(sound); // before making a channel, so an unknown name leaks nothing
    Ref<SoundChannel> ch = createChannel();
    startOn(*ch, e, offsetMs, volume);
    return ch;
}

void SoundSystem::startOn(SoundChannel& ch, const SoundEntry& e, double offsetMs, double volume)
{
    ensurePrepared(e);
    if (!(offsetMs >= 0)) // negative or NaN
        offsetMs = 0;
    ch.m_volume = clampGain(volume);
    ch.m_sound = e.index;
    ++ch.m_serial; // a pending completion of the replaced play no longer matches
    ch.m_state = SoundChannel::State::Playing;
    ch.m_heldPosition = 0;
    m_keepAlive[size_t(ch.m_voice)] = Ref<SoundChannel>(&ch);
    m_backend->start(ch.m_voice, e, offsetMs, ch.m_volume);
}

void SoundSystem::stopOn(SoundChannel& ch)
{
    ch.m_heldPosition = m_backend->positionMs(ch.m_voice);
    m_backend->stop(ch.m_voice);
    ++ch.m_serial;
    ch.m_state = SoundChannel::State::Stopped;
    // IMPORTANT: last, because this may free the channel when nobody else holds it.
    m_keepAlive[size_t(ch.m_voice)] = nullptr;
}

void SoundSystem::forget(SoundChannel& ch)
{
    int v = ch.m_voice;
    if (ch.m_state == SoundChannel::State::Playing)
        m_backend->stop(v); // unreachable while the keep-alive ref exists; kept for safety
    m_backend->releaseVoice(v);
    m_byVoice[size_t(v)] = nullptr;
}

void SoundSystem::stopAll()
{
    for (SoundChannel* ch : std::vector<SoundChannel*>(m_byVoice)) {
        if (ch && ch->m_state == SoundChannel::State::Playing) {
            Ref<SoundChannel> keep(ch);
            stopOn(*ch);
        }
    }
}

void SoundSystem::suspend()
{
    if (m_suspended)
        return;
    m_suspended = true;
    m_backend->suspend();
}

void SoundSystem::resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    m_backend->resume();
}

void SoundSystem::update()
{
    if (m_updating)
        return; // a listener calling update() again would deliver out of order
    m_updating = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; } // also when a listener throws
    } guard{m_updating};
    m_finished.clear();
    m_backend->takeFinished(m_finished);

    struct Done {
        Ref<SoundChannel> ch;
        uint64_t serial;
    };
    std::vector<Done> done;
    for (int v : m_finished) {
        if (size_t(v) >= m_byVoice.size())
            continue;
        SoundChannel* ch = m_byVoice[size_t(v)];
        if (ch && ch->m_state == SoundChannel::State::Playing)
            done.push_back({Ref<SoundChannel>(ch), ch->m_serial});
    }
    for (Done& d : done) {
        SoundChannel& ch = *d.ch;
        // An earlier listener in this update may have replayed or stopped this channel.
        if (ch.m_state != SoundChannel::State::Playing || ch.m_serial != d.serial || ch.m_system != this)
            continue;
        ch.m_state = SoundChannel::State::Completed;
        ch.m_heldPosition = m_bank.at(ch.m_sound).lengthMs;
        m_keepAlive[size_t(ch.m_voice)] = nullptr; // d.ch still holds it through the listeners
        ch.complete();
    }
}

} // namespace plat
