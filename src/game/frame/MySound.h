#pragma once
// One registered sound: its recording, the offset every pass starts at, how
// many passes it plays, its volume factor, and its state (playing, stopped or
// suspended with the position kept). It plays on a voice of its own, so
// starting it again cuts its previous pass while other sounds play on.
// Passes follow one another by the platform's completion events.
#include "platform/core/Ref.h"

#include <string>

namespace plat {
class SoundChannel;
class SoundSystem;
} // namespace plat

class MySound {
public:
    /** passes below 1 become 1; volume is clamped to 0..2.5. The system must outlive this sound. */
    MySound(plat::SoundSystem& system, std::string soundClass, double startTime, int loops, double defVol);
    ~MySound();
    MySound(const MySound&) = delete;
    MySound& operator=(const MySound&) = delete;

    /** Makes the recording playable now rather than at the first pass. */
    void decode();
    /** A fresh start by the game: the pass count starts again, the first pass at the offset. */
    void play();
    /** Starts a pass: at the remembered position when resuming, else at the offset. */
    void start();
    void stop();
    /** Stops, remembering to resume. */
    void chudan();
    /** Resumes a suspended sound where it was; nothing otherwise. */
    void rePlay();
    void volOff();
    void volOn();

    const std::string& SoundClass() const { return m_soundClass; }
    double startTime() const { return m_startTime; }
    int loops() const { return m_loops; }
    double defVol() const { return m_defVol; }
    bool decoded() const { return m_decoded; }
    int playFlg() const { return m_playFlg; }
    int offFlg() const { return m_offFlg; }
    int chudanFlg() const { return m_chudanFlg; }
    int chudan_position() const { return m_chudanPosition; }
    int rePlayFlg() const { return m_rePlayFlg; }
    int loop_cnt() const { return m_loopCnt; }
    /** The voice, null before the first pass. */
    plat::SoundChannel* soundChannel() const { return m_channel.get(); }

private:
    void passCompleted();
    double volume() const { return m_offFlg ? 0.0 : m_defVol; }

    plat::SoundSystem& m_system;
    std::string m_soundClass;
    bool m_available; // the bank knows the recording; a missing one plays nothing
    double m_startTime;
    int m_loops;
    double m_defVol;
    bool m_decoded = false;
    plat::Ref<plat::SoundChannel> m_channel;
    bool m_hasPlayback = false; // a pass was started and has not ended
    int m_playFlg = 0;
    int m_offFlg = 0;
    int m_chudanFlg = 0;
    int m_chudanPosition = -1;
    int m_rePlayFlg = 0;
    int m_loopCnt = 0;
};
