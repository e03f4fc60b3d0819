#pragma once
// The sound engine under SoundMaster: effects and music by text id, one
// MySound per id, and the one current music track.
#include "game/frame/MySound.h"

#include <map>
#include <memory>
#include <string>

namespace plat {
class SoundSystem;
}

class MySoundManager {
public:
    // Volume factors on the recorded level, 0.0 to 2.5 in steps of 0.1.
    static constexpr double VOLME_0 = 0.0, VOLME_10 = 0.1, VOLME_20 = 0.2, VOLME_30 = 0.3, VOLME_40 = 0.4, VOLME_50 = 0.5,
                            VOLME_60 = 0.6, VOLME_70 = 0.7, VOLME_80 = 0.8, VOLME_90 = 0.9, VOLME_100 = 1.0, VOLME_110 = 1.1,
                            VOLME_120 = 1.2, VOLME_130 = 1.3, VOLME_140 = 1.4, VOLME_150 = 1.5, VOLME_160 = 1.6,
                            VOLME_170 = 1.7, VOLME_180 = 1.8, VOLME_190 = 1.9, VOLME_200 = 2.0, VOLME_210 = 2.1,
                            VOLME_220 = 2.2, VOLME_230 = 2.3, VOLME_240 = 2.4, VOLME_250 = 2.5;

    /** The system must outlive the manager. */
    explicit MySoundManager(plat::SoundSystem& system);

    /** Registers an effect; an empty or already registered id is ignored (the first registration stays). */
    void addSE(const std::string& id, const std::string& soundClass, double startTime, int loops, double vol, bool decodeNow);
    void addBGM(const std::string& id, const std::string& soundClass, double startTime, int loops, double vol, bool decodeNow);

    void playSE(const std::string& id);
    void stopSE(const std::string& id);
    void stopSEAll();
    void chudanSEAll();
    void rePlaySEAll();
    void playBGM(const std::string& id);
    void stopBGM();
    void chudanBGM();
    void rePlayBGM();
    void volOffSE();
    void volOffBGM();
    void volOnSE();
    void volOnBGM();

    /** The current music id, "" when none. */
    const std::string& nowBGM() const { return m_nowBGM; }
    /** A registered sound, null for an unknown id. */
    MySound* findSE(const std::string& id) const;
    MySound* findBGM(const std::string& id) const;
    const std::map<std::string, std::unique_ptr<MySound>>& mySoundSEArr() const { return m_se; }
    const std::map<std::string, std::unique_ptr<MySound>>& mySoundBGMArr() const { return m_bgm; }

private:
    using SoundMap = std::map<std::string, std::unique_ptr<MySound>>;
    void add(SoundMap& map, const std::string& id, const std::string& soundClass, double startTime, int loops, double vol,
             bool decodeNow);
    MySound* find(const SoundMap& map, const std::string& id, const char* kind) const;

    plat::SoundSystem& m_system;
    SoundMap m_se;
    SoundMap m_bgm;
    std::string m_nowBGM;
};
