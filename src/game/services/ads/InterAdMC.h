#pragma once
// The interstitial: a full-screen ad window laid over the game at a counted
// scene change (under the shut curtain), after idle time and at resumption.
// It shows the newer of its two preloading slots (ad frames of kind 1) over
// the placeholder ad_dummy of its clip (the library symbol InterAdMC: _logo,
// _window, ad_dummy, close_btn) and closes only by its close button.
//
// The manager always has one, so its counters and triggers exist from
// start-up; it gets its clip and slots from the manager's useInterAdMC, and
// without them it never shows.
#include "platform/core/Ref.h"
#include "platform/display/MovieClip.h"
#include "platform/display/EventDispatcher.h"

#include <memory>
#include <string>

namespace plat {
class Container;
class DisplayObject;
} // namespace plat

class Ad;
class AdManager;

class InterAdMC {
public:
    explicit InterAdMC(AdManager& manager) : m_manager(manager) {}
    ~InterAdMC();
    InterAdMC(const InterAdMC&) = delete;
    InterAdMC& operator=(const InterAdMC&) = delete;

    /** The set-up: the clip joins the application object (hidden) and the two slots are made; ad1 starts loading. */
    void setUp(plat::Container* main, plat::MovieClip* clip, const std::string& url);

    void setSceneChangeOn(bool v);
    void setHouchiOn(bool v);
    void setChudanFukkiOn(bool v) { chudanFukkiOn = v; }
    bool getSceneChangeOn() const { return sceneChangeOn; }
    bool getHouchiOn() const { return houchiOn; }
    bool getChudanFukkiOn() const { return chudanFukkiOn; }
    void setSceneChangeDispCnt(int n) { kirikaeCntMax = n; }
    void setSceneChangeDispSec(int s) { dispSec = s; }
    /** Idle seconds before the idle interstitial (counted in frames at the nominal rate). */
    void setHouchiDispSec(int s);
    int sceneChangeDispCnt() const { return kirikaeCntMax; }
    int sceneChangeDispSec() const { return dispSec; }
    int houchiDispSec() const { return m_houchiSec; }

    /** The reset: no counted changes, no idle frames, the period starts now. */
    void clear();
    /** How many resets there were (tests). */
    int clearCount() const { return m_clears; }
    void interAdCntAdd() { ++kirikaeCntNow; }
    int sceneChangeCnt() const { return kirikaeCntNow; }

    /** Reloads the slot with the older page, once enough frames have passed since the last refresh. */
    void ad_reload();
    /** The scene switcher's test under the shut curtain; true: shown now, the curtain stays shut. */
    bool cm_disp_check(bool interAD_display = true);

    /** Shows for a scene change or resumption; whether it shows afterwards. */
    bool _start();
    /** Shows for the idle trigger, suspending the music until it is closed. */
    bool _start_houchi();
    /** Hides (the scene switcher, the manager): no music, no ad frames come back by this. */
    void _stop();
    bool isShown() const { return dispFlg == 1; }
    /** Raises the shown window above all other children of the application object (the curtain included). */
    void raise();

    Ad* ad1() const { return m_ad1.get(); }
    Ad* ad2() const { return m_ad2.get(); }
    /** The slot last chosen for showing. */
    Ad* ad() const { return m_ad; }
    plat::MovieClip* clip() const { return m_clip.get(); }
    plat::DisplayObject* closeButton() const { return m_closeBtn; }

    int houtiDisp = 0;
    int kirikaeCntNow = 0;
    int kirikaeCntMax = 5;
    int dispSec = 30;
    int64_t lastCMTime = 0;
    int houchiFPSCntNow = 0;
    int houchiFPSCntMax = 0;
    int adChangeCntNow = 0;
    int adChangeCntMax = 0;

private:
    /** The slot with the newer accepted page; null when neither has one. */
    Ad* choose() const;
    void closeOwnViewsAndHideFrames();
    void showWith(Ad* slot);
    void registerClose();
    void onCloseClick();
    void onFrame();
    int fps() const;

    AdManager& m_manager;
    plat::Container* m_main = nullptr;
    plat::Ref<plat::MovieClip> m_clip;
    plat::DisplayObject* m_dummy = nullptr;
    plat::DisplayObject* m_closeBtn = nullptr;
    std::unique_ptr<Ad> m_ad1, m_ad2;
    Ad* m_ad = nullptr;
    int dispFlg = 0;
    bool sceneChangeOn = true, houchiOn = true, chudanFukkiOn = true;
    int m_houchiSec = 0;
    int m_clears = 0;
    plat::ListenerId m_frameListener = 0, m_downListener = 0, m_moveListener = 0;
};
