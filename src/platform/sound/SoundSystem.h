#pragma once
// The platform's sound service: sounds of a SoundBank played on channels
// through an AudioBackend. Completions are delivered only by update(), once
// per frame on the main thread, never from inside play() or stop().
#include "platform/core/Ref.h"
#include "platform/sound/AudioBackend.h"
#include "platform/sound/SoundBank.h"
#include "platform/sound/SoundChannel.h"

#include <memory>
#include <string_view>
#include <vector>

namespace plat {

class SoundSystem {
public:
    SoundSystem(std::unique_ptr<AudioBackend> backend, SoundBank bank);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    /** A channel of its own voice; it lives while the game holds it or while it plays. */
    Ref<SoundChannel> createChannel();
    /** A new channel playing `sound` (fire and forget: it lives until the play ends). */
    Ref<SoundChannel> play(std::string_view sound, double offsetMs = 0, double volume = 1);

    bool has(std::string_view sound) const { return m_bank.find(sound) != nullptr; }
    /** Length in milliseconds; throws DeveloperError for an unknown name. */
    double lengthMs(std::string_view sound) const;
    /** Decodes a sound now rather than at its first play (the sounds that must answer at once). */
    void preload(std::string_view sound);

    /** Stops every playing channel (no completions follow). */
    void stopAll();
    /** Pauses every play where it is; plays started meanwhile wait. Completions wait too. */
    void suspend();
    void resume();
    bool suspended() const { return m_suspended; }

    /** Delivers the completions that happened since the last call. Call once per frame. */
    void update();

    const SoundBank& bank() const { return m_bank; }
    SoundBank& bank() { return m_bank; }
    AudioBackend& backend() { return *m_backend; }

private:
    friend class SoundChannel;
    const SoundEntry& entry(std::string_view sound) const;
    void ensurePrepared(const SoundEntry& e);
    void startOn(SoundChannel& ch, const SoundEntry& e, double offsetMs, double volume);
    void stopOn(SoundChannel& ch);
    void forget(SoundChannel& ch);

    std::unique_ptr<AudioBackend> m_backend;
    SoundBank m_bank;
    std::vector<char> m_prepared;              // by sound index
    std::vector<SoundChannel*> m_byVoice;      // live channels, by voice (raw: each clears itself on destruction)
    std::vector<Ref<SoundChannel>> m_keepAlive; // by voice: set while that channel plays
    std::vector<int> m_finished;
    bool m_suspended = false;
    bool m_updating = false;
};

} // namespace plat
