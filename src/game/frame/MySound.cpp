#include "game/frame/MySound.h"

#include "platform/core/Error.h"
#include "platform/sound/AudioBackend.h"
#include "platform/sound/SoundSystem.h"

#include <algorithm>
#include <cmath>

MySound::MySound(plat::SoundSystem& system, std::string soundClass, double startTime, int loops, double defVol)
    : m_system(system),
      m_soundClass(std::move(soundClass)),
      m_available(system.has(m_soundClass)),
      m_startTime(startTime),
      m_loops(std::max(loops, 1)),
      m_defVol(std::clamp(defVol, 0.0, plat::kMaxGain))
{
    if (!m_available) plat::trace("sound: no recording '" + m_soundClass + "' in the sound bank; it stays silent");
}

MySound::~MySound()
{
    // A playing channel outlives its last Ref until its play ends: it must not call back into a gone sound.
    if (m_channel) {
        m_channel->removeListeners();
        m_channel->stop();
    }
}

void MySound::decode()
{
    if (m_decoded || !m_available) return;
    m_system.preload(m_soundClass);
    m_decoded = true;
}

void MySound::play()
{
    // Counting on from an earlier run would cut a looping sound short after it once ran out.
    m_loopCnt = 0;
    start();
}

void MySound::start()
{
    if (!m_available) return;
    decode();
    if (!m_channel) {
        m_channel = m_system.createChannel();
        // The listener is removed before this sound goes (destructor), so `this` is alive whenever it runs.
        m_channel->onComplete([this](plat::SoundChannel&) { passCompleted(); });
    }
    // Replacing the play on the same voice cuts the previous pass; a cut pass never completes.
    double at = m_rePlayFlg == 1 ? m_chudanPosition : m_startTime;
    m_channel->play(m_soundClass, at, volume());
    m_hasPlayback = true;
    m_playFlg = 1;
    m_rePlayFlg = 0;
}

void MySound::passCompleted()
{
    ++m_loopCnt;
    if (m_loopCnt >= m_loops) {
        m_hasPlayback = false;
        m_playFlg = 0;
        return;
    }
    start();
}

void MySound::stop()
{
    m_playFlg = 0;
    m_chudanFlg = 0;
    m_loopCnt = 0;
    if (m_hasPlayback) {
        m_chudanPosition = static_cast<int>(std::floor(m_channel->positionMs()));
        m_channel->stop();
    }
}

void MySound::chudan()
{
    stop();
    m_chudanFlg = 1;
}

void MySound::rePlay()
{
    if (m_chudanFlg != 1) return;
    m_chudanFlg = 0;
    m_rePlayFlg = m_chudanPosition >= 0 ? 1 : 0;
    start();
}

void MySound::volOff()
{
    m_offFlg = 1;
    if (m_playFlg == 1 && m_channel) m_channel->setVolume(0);
}

void MySound::volOn()
{
    m_offFlg = 0;
    if (m_playFlg == 1 && m_channel) m_channel->setVolume(m_defVol);
}
