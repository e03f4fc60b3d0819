#pragma once
// The single ad facade. Ads are served as web pages by the maker's portal; the
// frames, the interstitial and the maker's own full-screen ad and app wall
// live behind this class.
//
// Stand-in until the ads are built: the frames, the interstitial and the
// two own views keep the state their callers rely on (started, held hidden,
// shown, counters, triggers) but load no page, so sinsaCheck() stays false
// and the game uses its layouts without ads.
#include "game/services/ads/Ad.h"
#include "game/services/ads/JishaViews.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat { class Container; }

/** The interstitial overlay: counters and triggers consulted by the scene switcher and the lifecycle. */
class InterAdMC {
public:
    void setSceneChangeDispCnt(int n) { m_sceneChangeDispCnt = n; }
    void setSceneChangeDispSec(int s) { m_sceneChangeDispSec = s; }
    void setHouchiDispSec(int s) { m_houchiDispSec = s; }
    void setSceneChangeOn(bool v) { m_sceneChangeOn = v; if (!v) m_sceneChangeCnt = 0; }
    void setHouchiOn(bool v) { m_houchiOn = v; }
    void setChudanFukkiOn(bool v) { m_chudanFukkiOn = v; }
    bool getSceneChangeOn() const { return m_sceneChangeOn; }
    bool getHouchiOn() const { return m_houchiOn; }
    bool getChudanFukkiOn() const { return m_chudanFukkiOn; }
    int sceneChangeDispCnt() const { return m_sceneChangeDispCnt; }
    int sceneChangeDispSec() const { return m_sceneChangeDispSec; }
    int houchiDispSec() const { return m_houchiDispSec; }
    void interAdCntAdd() { ++m_sceneChangeCnt; }
    int sceneChangeCnt() const { return m_sceneChangeCnt; }
    /** Clears the counters. */
    void clear() { m_sceneChangeCnt = 0; ++m_clears; }
    int clearCount() const { return m_clears; }
    /** Whether an interstitial has just been started for this scene change. */
    bool cm_disp_check() { return false; }
    /** Shows it when an ad is ready; whether it shows now. */
    bool _start() { m_shown = m_shown || m_adReady; return m_shown; }
    void _stop() { m_shown = false; }
    bool isShown() const { return m_shown; }
    /** Stand-in: no ad page loads yet, so none is ever ready unless a test says so. */
    void setAdReady(bool v) { m_adReady = v; }

private:
    int m_sceneChangeDispCnt = 0, m_sceneChangeDispSec = 0, m_houchiDispSec = 0;
    bool m_sceneChangeOn = false, m_houchiOn = false, m_chudanFukkiOn = false;
    int m_sceneChangeCnt = 0;
    int m_clears = 0;
    bool m_shown = false;
    bool m_adReady = false;
};

class AdManager {
public:
    AdManager() = default;
    AdManager(plat::Container* main, std::string domain, int appID, std::string appPrefix, std::string vNo);

    InterAdMC* interAdMC() { return &m_inter; }

    // --- creation (start-up) ---------------------------------------------------
    /** The own full-screen ad, dimming the game at alpha. */
    void useJishaZengamen(double alpha = 0.6);
    /** The own app wall, framed by its three pictures. */
    void useJishaWall(plat::Ref<plat::DisplayObject> background, plat::Ref<plat::DisplayObject> closeButton,
                      plat::Ref<plat::DisplayObject> title);
    void useInterAdMC() { m_hasInter = true; }
    /** The footer across the bottom of the device display (displayWidth x 100). */
    Ad* addFotter(int displayWidth = 640, int displaynHeight = 960);
    Ad* addRectangle(int width = 600);
    Ad* addIcon(int width = 100, const std::string& bgcolor = "000000");
    Ad* addInFeed(int all_width = 420, int icon_width = 100, const std::string& bgcolor = "FFFFFF",
                  const std::string& textcolor = "000000");
    Ad* addNativeWide(int width = 150, const std::string& bgcolor = "000000", const std::string& textcolor = "FFFFFF");
    const std::vector<std::unique_ptr<Ad>>& adArr() const { return m_adArr; }

    // --- overlays ---------------------------------------------------------------
    void _start_jishaZengamen();
    void _stop_jishaZengamen();
    void _start_jishaWall();
    void _stop_jishaWall();
    /** Whether the interstitial shows now. */
    bool _start_interAdMC();
    void _stop_interAdMC() { m_inter._stop(); }
    bool _is_disp_jishaZengamen() const { return m_zengamen && m_zengamen->isShown(); }
    bool _is_disp_jishaWall() const { return m_wall && m_wall->isShown(); }
    bool _is_disp_interAdMC() const { return m_hasInter && m_inter.isShown(); }
    /** Puts the shown interstitial above everything else (the curtain included). */
    void raiseInterAdMC() {}
    JishaView* jishaZengamen() const { return m_zengamen.get(); }
    JishaView* jishaWall() const { return m_wall.get(); }

    // --- every frame --------------------------------------------------------------
    void _adChudanAll();
    void _adActiveAll();
    void _adStopAll();
    /** Whether ad pages have loaded in this run. */
    bool sinsaCheck() const { return false; }

    /** Where the own views report their closing (the application object's callbacks). */
    void setClosedCallbacks(JishaView::Closed zengamenStop, JishaView::Closed wallStop)
    {
        m_zengamenStop = std::move(zengamenStop);
        m_wallStop = std::move(wallStop);
    }

    int zengamenCnt = 0;

private:
    /** "http://" + domain + "/ad/" + p + "/" + p + page + "?" + query; empty without a host. */
    std::string pageUrl(const std::string& page, const std::string& query) const;
    Ad* add(std::unique_ptr<Ad> ad);

    plat::Container* m_main = nullptr;
    std::string m_domain;
    int m_appID = 0;
    std::string m_appPrefix, m_vNo;
    InterAdMC m_inter;
    bool m_hasInter = false;
    std::unique_ptr<JishaView> m_zengamen, m_wall;
    JishaView::Closed m_zengamenStop, m_wallStop;
    std::vector<std::unique_ptr<Ad>> m_adArr;
};
