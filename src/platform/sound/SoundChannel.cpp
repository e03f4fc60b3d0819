#include "platform/sound/SoundChannel.h"

#include "platform/sound/SoundSystem.h"

#include <algorithm>

namespace plat {

namespace {
const std::string kNoSound;
}

void SoundChannel::play(std::string_view sound, double offsetMs, double volume)
{
    if (!m_system)
        return;
    m_system->startOn(*this, m_system->entry(sound), offsetMs, volume);
}

void SoundChannel::stop()
{
    if (m_system && m_state == State::Playing)
        m_system->stopOn(*this); // may drop the system's Ref: the caller holds one, so `this` stays
}

double SoundChannel::positionMs() const
{
    if (m_state == State::Playing && m_system)
        return m_system->m_backend->positionMs(m_voice);
    return m_heldPosition;
}

void SoundChannel::setVolume(double volume)
{
    m_volume = clampGain(volume);
    if (m_state == State::Playing && m_system)
        m_system->m_backend->setGain(m_voice, m_volume);
}

const std::string& SoundChannel::sound() const
{
    return m_system && m_sound >= 0 ? m_system->m_bank.at(m_sound).name : kNoSound;
}

double SoundChannel::lengthMs() const
{
    return m_system && m_sound >= 0 ? m_system->m_bank.at(m_sound).lengthMs : 0.0;
}

int SoundChannel::onComplete(Listener fn)
{
    return addListener([fn = std::move(fn)](SoundChannel& ch) {
        fn(ch);
        return true;
    });
}

int SoundChannel::addListener(std::function<bool(SoundChannel&)> fn)
{
    int id = m_nextListener++;
    m_listeners.push_back({id, std::move(fn)});
    return id;
}

void SoundChannel::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
}

void SoundChannel::complete()
{
    Ref<SoundChannel> keep(this); // a listener may drop the game's last Ref to this channel
    const uint64_t serial = m_serial;
    std::vector<int> ids;
    for (const Entry& e : m_listeners)
        ids.push_back(e.id);
    for (int id : ids) {
        // A listener that played again or stopped ends the delivery: later listeners
        // would hear of a play that is no longer this channel's.
        if (m_serial != serial || m_state != State::Completed)
            return;
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [id](const Entry& e) { return e.id == id; });
        if (it == m_listeners.end())
            continue; // removed by an earlier listener
        auto fn = it->fn; // a copy: the listener may remove itself
        if (!fn(*this))
            removeListener(id);
    }
}

SoundChannel::~SoundChannel()
{
    if (m_system)
        m_system->forget(*this);
}

} // namespace plat
