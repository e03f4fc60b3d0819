#pragma once
// The single ad facade. Ads are web pages of the maker's portal (the `domain`
// setting) shown in embedded web views laid over the game: the seven ad
// frames, the interstitial and the maker's own full-screen ad and app wall
// live behind this class, with the list of exempt link fragments.
//
// With no portal host nothing is requested: no page is ever accepted,
// sinsaCheck() stays false and every scene and pop-up keeps its layout
// without ads. Once the first page is accepted in a run, sinsaCheck() is true
// for the rest of it, and the listeners of onAdsLive hear it once.
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdEnvironment.h"
#include "game/services/ads/AdNgList.h"
#include "game/services/ads/Appjisha.h"
#include "game/services/ads/InterAdMC.h"
#include "game/services/ads/Zengamen.h"
#include "platform/core/OwnerCheck.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class BrowserOpener;
class Container;
} // namespace plat

/** Where the own views report to the application object. */
struct OwnViewCallbacks {
    std::function<void()> zengamenOk, zengamenNg;
    std::function<void(int flag)> zengamenStop, appJishaStop;
};

class AdManager {
public:
    /** A manager without a portal host or services (tests of its callers). */
    AdManager();
    AdManager(plat::Container* main, std::string domain, int appID, std::string appPrefix, std::string vNo,
              AdEnvironment env = {});
    ~AdManager();
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    InterAdMC* interAdMC() { return m_inter.get(); }

    // --- creation (start-up) ---------------------------------------------------
    /** The own full-screen ad, dimming the game at alpha (needs the library clip Zengamen). */
    void useJishaZengamen(double alpha = 0.6);
    /** The own app wall, framed by its three pictures (needs the library clip Appjisha). */
    void useJishaWall(plat::Ref<plat::DisplayObject> background, plat::Ref<plat::DisplayObject> closeButton,
                      plat::Ref<plat::DisplayObject> title);
    /** The interstitial's window and its two slots (needs the library clip InterAdMC). */
    void useInterAdMC();
    /** The footer across the bottom of the device display (displayWidth x 100); it loads at once. */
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
    void _stop_interAdMC();
    bool _is_disp_jishaZengamen() const { return m_zengamen && m_zengamen->isStarted(); }
    bool _is_disp_jishaWall() const { return m_wall && m_wall->isStarted(); }
    bool _is_disp_interAdMC() const { return m_inter->isShown(); }
    /** Puts the shown interstitial above everything else (the curtain included). */
    void raiseInterAdMC() { m_inter->raise(); }
    Zengamen* jishaZengamen() const { return m_zengamen.get(); }
    Appjisha* jishaWall() const { return m_wall.get(); }

    // --- all frames ----------------------------------------------------------------
    void _adChudanAll();
    void _adActiveAll();
    void _adStopAll();

    // --- the layouts with ads -------------------------------------------------------
    /** Whether an ad page has been accepted in this run: scenes and pop-ups then use their layouts with ads. */
    bool sinsaCheck() const { return checkOKFlg == 1; }
    /** Called once, when the first page of the run is accepted (a shown scene may switch its layout then). */
    void onAdsLive(std::function<void()> fn, plat::OwnerCheck owner = {});

    /** Where the own views report their closing (the application object's callbacks). */
    void setOwnViewCallbacks(OwnViewCallbacks callbacks) { m_callbacks = std::move(callbacks); }

    int zengamenCnt = 0;

    // --- for the frames and views -----------------------------------------------------
    /** A frame or view accepted a page. */
    void pageAccepted();
    plat::Ref<plat::WebView> makeWebView() const;
    plat::TimerManager* timers() const { return m_env.timers; }
    plat::BrowserOpener& browser() const;
    bool suspended() const { return m_env.suspended && m_env.suspended(); }
    MyClickManager* clicks() const { return m_env.clicks ? m_env.clicks() : nullptr; }
    void chudanBGM() const { if (m_env.chudanBGM) m_env.chudanBGM(); }
    void rePlayBGM() const { if (m_env.rePlayBGM) m_env.rePlayBGM(); }
    int fps() const { return m_env.fps ? m_env.fps() : 24; }
    int displayWidth() const { return m_env.displayWidth; }
    int displaynHeight() const { return m_env.displaynHeight; }
    const std::string& adHostFragment() const { return m_env.adHostFragment; }
    AD_NG& adNG() const { return *m_adNG; }
    void call_zengamen_ok() const { if (m_callbacks.zengamenOk) m_callbacks.zengamenOk(); }
    void call_zengamen_ng() const { if (m_callbacks.zengamenNg) m_callbacks.zengamenNg(); }
    void call_zengamen_stop(int flag) const { if (m_callbacks.zengamenStop) m_callbacks.zengamenStop(flag); }
    void call_appJisha_stop(int flag) const { if (m_callbacks.appJishaStop) m_callbacks.appJishaStop(flag); }

    /** "http://" + domain + path + query; empty without a portal host. */
    std::string portalUrl(const std::string& pathAndQuery) const;
    /** The page address "/ad/p/p" + page + "?app_id=..." + query + "&v_no=..."; empty without a host. */
    std::string pageUrl(const std::string& page, const std::string& query) const;

    static constexpr int reload_sec = 60;

private:
    Ad* add(std::unique_ptr<Ad> ad);
    plat::Ref<plat::MovieClip> clipOf(const char* symbol) const;

    plat::Container* m_main = nullptr;
    std::string m_domain;
    int m_appID = 0;
    std::string m_appPrefix, m_vNo;
    AdEnvironment m_env;
    std::unique_ptr<AD_NG> m_adNG;
    int checkOKFlg = 0;
    std::unique_ptr<InterAdMC> m_inter;
    std::unique_ptr<Zengamen> m_zengamen;
    std::unique_ptr<Appjisha> m_wall;
    OwnViewCallbacks m_callbacks;
    std::vector<std::unique_ptr<Ad>> m_adArr;
    std::vector<std::pair<std::function<void()>, plat::OwnerCheck>> m_liveListeners;
};
