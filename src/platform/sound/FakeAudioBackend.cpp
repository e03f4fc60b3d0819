/*
 * Plays are simulated by arithmetic on plat::clock(): a position is the start offset, plus the
 * milliseconds banked before the current run, plus the clock time since that run began. Nothing
 * advances by itself, so a play that has reached its length stays active until takeFinished
 * notices it. Voice numbers are vector slots, and released ones are reused through a free list.
 */
#include "platform/sound/FakeAudioBackend.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/sound/SoundBank.h"

#include <algorithm>

namespace plat {

FakeAudioBackend::Voice& FakeAudioBackend::voice(int v)
{
    // A released number throws too, until acquireVoice hands it out again.
    if (v < 0 || size_t(v) >= m_voices.size() || !m_voices[size_t(v)].inUse)
        throw DeveloperError("FakeAudioBackend: voice " + std::to_string(v) + " is not in use");
    return m_voices[size_t(v)];
}

const FakeAudioBackend::Voice& FakeAudioBackend::voice(int v) const
{
    return const_cast<FakeAudioBackend*>(this)->voice(v);
}

double FakeAudioBackend::elapsed(const Voice& v) const
{
    if (m_suspended)
        return v.runMs;
    return v.runMs + double(clock().sinceStartMs() - v.runStart);
}

void FakeAudioBackend::record(Event::Kind kind, int v, double offsetMs, double volume)
{
    Event e{kind, v, {}, offsetMs, volume, clock().sinceStartMs()};
    if (v >= 0)
        e.sound = m_voices[size_t(v)].sound;
    m_events.push_back(std::move(e));
}

void FakeAudioBackend::prepare(const SoundEntry& sound)
{
    m_prepared.push_back(sound.name);
}

int FakeAudioBackend::acquireVoice()
{
    int v;
    if (!m_free.empty()) {
        v = m_free.back();
        m_free.pop_back();
    } else {
        v = int(m_voices.size());
        m_voices.emplace_back();
    }
    // A reused slot goes back to defaults, so the previous owner's gain and held position don't
    // show through.
    m_voices[size_t(v)] = Voice{};
    m_voices[size_t(v)].inUse = true;
    return v;
}

void FakeAudioBackend::releaseVoice(int v)
{
    voice(v).inUse = false;
    m_free.push_back(v);
}

void FakeAudioBackend::start(int v, const SoundEntry& sound, double offsetMs, double gain)
{
    Voice& vc = voice(v);
    vc.active = true;
    vc.sound = sound.name;
    vc.lengthMs = sound.lengthMs;
    vc.offsetMs = std::max(0.0, offsetMs);
    vc.gain = gain;
    vc.runMs = 0;
    vc.runStart = clock().sinceStartMs();
    record(Event::Kind::Play, v, vc.offsetMs, gain);
}

void FakeAudioBackend::stop(int v)
{
    Voice& vc = voice(v);
    if (!vc.active)
        return;
    // Read before active is cleared, since positionMs returns heldMs for an inactive voice.
    vc.heldMs = positionMs(v);
    vc.active = false;
    record(Event::Kind::Stop, v, vc.heldMs);
}

void FakeAudioBackend::setGain(int v, double gain)
{
    voice(v).gain = gain;
    record(Event::Kind::Volume, v, 0, gain);
}

double FakeAudioBackend::positionMs(int v) const
{
    const Voice& vc = voice(v);
    if (!vc.active)
        return vc.heldMs;
    return std::min(vc.lengthMs, vc.offsetMs + elapsed(vc));
}

void FakeAudioBackend::suspend()
{
    if (m_suspended)
        return;
    // Banks each run before the flag is set; from then on elapsed returns runMs alone, which
    // freezes the positions.
    for (Voice& v : m_voices)
        if (v.inUse && v.active)
            v.runMs = elapsed(v);
    m_suspended = true;
    record(Event::Kind::Suspend, -1);
}

void FakeAudioBackend::resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    // A new run begins now, so suspended time is not counted: 300 ms played, 1000 ms suspended and
    // 50 ms more give 350. A voice started while suspended begins here from runMs 0.
    for (Voice& v : m_voices)
        v.runStart = clock().sinceStartMs();
    record(Event::Kind::Resume, -1);
}

void FakeAudioBackend::takeFinished(std::vector<int>& voices)
{
    if (m_suspended)
        return;
    for (size_t i = 0; i < m_voices.size(); ++i) {
        Voice& v = m_voices[i];
        // A 500 ms sound started at 200 finishes after 300 ms of running; an offset at or past the
        // length finishes on the first call. Clearing active makes each play report once.
        if (v.inUse && v.active && v.offsetMs + elapsed(v) >= v.lengthMs) {
            v.active = false;
            v.heldMs = v.lengthMs;
            voices.push_back(int(i));
            record(Event::Kind::Finish, int(i), v.lengthMs);
        }
    }
}

std::vector<FakeAudioBackend::Event> FakeAudioBackend::events(Event::Kind kind) const
{
    std::vector<Event> out;
    for (const Event& e : m_events)
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

int FakeAudioBackend::playCount(std::string_view sound) const
{
    return int(std::count_if(m_events.begin(), m_events.end(),
                             [&](const Event& e) { return e.kind == Event::Kind::Play && e.sound == sound; }));
}

bool FakeAudioBackend::sounding(int v) const
{
    return voice(v).active;
}

double FakeAudioBackend::gain(int v) const
{
    return voice(v).gain;
}

} // namespace plat
