#pragma once
// The single ad facade. Ads are served as web pages by the maker's portal; the
// frames, the interstitial and the maker's own full-screen ad and app wall
// live behind this class.
#include <string>

namespace plat { class Container; }

/** The interstitial overlay: counters and triggers consulted by the scene switcher and the lifecycle. */
class InterAdMC {
public:
    void setSceneChangeDispCnt(int n) { m_sceneChangeDispCnt = n; }
    void setSceneChangeDispSec(int s) { m_sceneChangeDispSec = s; }
    void setHouchiDispSec(int s) { m_houchiDispSec = s; }
    void setSceneChangeOn(bool v) { m_sceneChangeOn = v; }
    void setHouchiOn(bool v) { m_houchiOn = v; }
    void setChudanFukkiOn(bool v) { m_chudanFukkiOn = v; }
    bool getSceneChangeOn() const { return m_sceneChangeOn; }
    bool getHouchiOn() const { return m_houchiOn; }
    bool getChudanFukkiOn() const { return m_chudanFukkiOn; }
    void interAdCntAdd() { ++m_sceneChangeCnt; }
    int sceneChangeCnt() const { return m_sceneChangeCnt; }
    /** Clears the counters. */
    void clear() { m_sceneChangeCnt = 0; }
    /** Whether an interstitial has just been started for this scene change. */
    bool cm_disp_check() { return false; }
    bool isShown() const { return m_shown; }

private:
    int m_sceneChangeDispCnt = 0, m_sceneChangeDispSec = 0, m_houchiDispSec = 0;
    bool m_sceneChangeOn = false, m_houchiOn = false, m_chudanFukkiOn = false;
    int m_sceneChangeCnt = 0;
    bool m_shown = false;
};

class AdManager {
public:
    AdManager() = default;
    AdManager(plat::Container* main, std::string domain, int appID, std::string appPrefix, std::string vNo)
        : m_main(main), m_domain(std::move(domain)), m_appID(appID), m_appPrefix(std::move(appPrefix)), m_vNo(std::move(vNo)) {}

    InterAdMC* interAdMC() { return &m_inter; }

    void _stop_jishaZengamen() {}
    void _stop_jishaWall() {}
    void _stop_interAdMC() {}
    bool _is_disp_jishaZengamen() const { return false; }
    bool _is_disp_jishaWall() const { return false; }
    bool _is_disp_interAdMC() const { return m_inter.isShown(); }
    void _start_interAdMC() {}
    /** Puts the shown interstitial above everything else (the curtain included). */
    void raiseInterAdMC() {}
    void _start_jishaWall() {}
    void _adChudanAll() {}
    void _adActiveAll() {}
    void _adStopAll() {}
    /** Whether ad pages have loaded in this run. */
    bool sinsaCheck() const { return false; }

    int zengamenCnt = 0;

private:
    plat::Container* m_main = nullptr;
    std::string m_domain;
    int m_appID = 0;
    std::string m_appPrefix, m_vNo;
    InterAdMC m_inter;
};
