/*
 * Keeps effects and music in two maps from text id to an owned MySound and passes each call on to
 * the sounds concerned. Nothing is erased from the maps, so a pointer from findSE or findBGM stays
 * valid as long as the manager. Effects may overlap, while music is limited to the single track
 * named by m_nowBGM, which playBGM and stopBGM keep up to date.
 */
#include "game/frame/MySoundManager.h"

#include "platform/core/Error.h"

MySoundManager::MySoundManager(plat::SoundSystem& system) : m_system(system) {}

void MySoundManager::add(SoundMap& map, const std::string& id, const std::string& soundClass, double startTime, int loops,
                         double vol, bool decodeNow)
{
    // Checked before the sound is built, so a repeated id costs no decoding and leaves the
    // existing sound's state alone.
    if (id.empty() || map.count(id)) return;
    auto sound = std::make_unique<MySound>(m_system, soundClass, startTime, loops, vol);
    if (decodeNow) sound->decode();
    map.emplace(id, std::move(sound));
}

void MySoundManager::addSE(const std::string& id, const std::string& soundClass, double startTime, int loops, double vol,
                           bool decodeNow)
{
    add(m_se, id, soundClass, startTime, loops, vol, decodeNow);
}

void MySoundManager::addBGM(const std::string& id, const std::string& soundClass, double startTime, int loops, double vol,
                            bool decodeNow)
{
    add(m_bgm, id, soundClass, startTime, loops, vol, decodeNow);
}

MySound* MySoundManager::find(const SoundMap& map, const std::string& id, const char* kind) const
{
    auto it = map.find(id);
    if (it != map.end()) return it->second.get();
    // The game and its scripts name only registered ids; anything else is a content slip, not worth a crash.
    plat::trace(std::string("sound: no ") + kind + " registered as '" + id + "'");
    return nullptr;
}

MySound* MySoundManager::findSE(const std::string& id) const
{
    auto it = m_se.find(id);
    return it == m_se.end() ? nullptr : it->second.get();
}

MySound* MySoundManager::findBGM(const std::string& id) const
{
    // Silent, unlike find, because the music calls look up m_nowBGM even when it is empty; add
    // refuses empty ids, so that lookup gives null.
    auto it = m_bgm.find(id);
    return it == m_bgm.end() ? nullptr : it->second.get();
}

void MySoundManager::playSE(const std::string& id)
{
    if (MySound* s = find(m_se, id, "effect")) s->play();
}

void MySoundManager::stopSE(const std::string& id)
{
    if (MySound* s = find(m_se, id, "effect")) s->stop();
}

void MySoundManager::stopSEAll()
{
    for (auto& [id, s] : m_se) s->stop();
}

void MySoundManager::chudanSEAll()
{
    // Only playing effects are suspended: chudan would also mark a stopped one, and rePlaySEAll
    // would then start it.
    for (auto& [id, s] : m_se)
        if (s->playFlg() == 1) s->chudan();
}

void MySoundManager::rePlaySEAll()
{
    for (auto& [id, s] : m_se)
        if (s->chudanFlg() == 1) s->rePlay();
}

void MySoundManager::playBGM(const std::string& id)
{
    // Asking for the current track again does not restart it; stopBGM has to come first.
    if (id == m_nowBGM) return;
    MySound* next = find(m_bgm, id, "music");
    // Looked up before anything is stopped, so an unknown id leaves the current music playing.
    if (!next) return;
    if (MySound* current = findBGM(m_nowBGM)) current->stop();
    m_nowBGM = id;
    next->play();
}

void MySoundManager::stopBGM()
{
    if (MySound* current = findBGM(m_nowBGM)) current->stop();
    m_nowBGM.clear();
}

void MySoundManager::chudanBGM()
{
    // m_nowBGM is kept, which is how rePlayBGM finds the track again.
    if (MySound* current = findBGM(m_nowBGM)) current->chudan();
}

void MySoundManager::rePlayBGM()
{
    if (MySound* current = findBGM(m_nowBGM)) current->rePlay();
}

void MySoundManager::volOffSE()
{
    // Idle effects are marked too, so one started later runs its passes at volume 0 until volOnSE;
    // an effect registered afterwards is not muted.
    for (auto& [id, s] : m_se) s->volOff();
}

void MySoundManager::volOffBGM()
{
    for (auto& [id, s] : m_bgm) s->volOff();
}

void MySoundManager::volOnSE()
{
    for (auto& [id, s] : m_se) s->volOn();
}

void MySoundManager::volOnBGM()
{
    for (auto& [id, s] : m_bgm) s->volOn();
}
