/*
 * Runs a full-screen ad window from two alternately refreshed Ad slots. onFrame counts frames for
 * the idle trigger and for the spacing of reloads, while cm_disp_check tests elapsed seconds and
 * counted scene changes. Both ask for a reload shortly before a showing is due, and showing picks
 * the slot with the newer complete page. dispFlg is 1 while the window is up, which halts the
 * counting in onFrame. setUp must have run before anything can show, but the settings may be
 * changed earlier.
 */
#include "game/services/ads/InterAdMC.h"

#include "game/frame/MyClickManager.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"
#include "platform/core/Clock.h"
#include "platform/display/Container.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"

namespace {

int64_t nowSec() { return plat::clock().wallSeconds(); }

} // namespace

// The listeners capture this; they are removed here. Nothing is detached from
// the application object (it may be going itself).
InterAdMC::~InterAdMC()
{
    if (m_clip && m_frameListener)
        m_clip->removeEventListener(m_frameListener);
    if (m_main) {
        if (m_downListener)
            m_main->removeEventListener(m_downListener);
        if (m_moveListener)
            m_main->removeEventListener(m_moveListener);
    }
}

int InterAdMC::fps() const { return m_manager.fps(); }

void InterAdMC::setUp(plat::Container* main, plat::MovieClip* clip, const std::string& url)
{
    // Set-up works once: a later call finds m_clip set and leaves the slots and listeners as they
    // are.
    if (!main || !clip || m_clip)
        return;
    m_main = main;
    m_clip = plat::Ref<plat::MovieClip>(clip);
    m_clip->setVisible(false);
    m_clip->stop();
    m_dummy = m_clip->child("ad_dummy");
    m_closeBtn = m_clip->child("close_btn");
    int w = static_cast<int>(m_dummy->width()), h = static_cast<int>(m_dummy->height());
    m_ad1 = std::make_unique<Ad>(m_manager, url, w, h, 3600);
    m_ad2 = std::make_unique<Ad>(m_manager, url, w, h, 3600);
    m_ad1->shurui = 1;
    m_ad2->shurui = 1;
    // Only the first slot loads here; the second gets its page through ad_reload.
    m_ad1->_reload();
    m_ad = m_ad1.get();
    lastCMTime = nowSec();
    kirikaeCntNow = 0;
    main->addChild(m_clip);
    adChangeCntNow = 0;
    // Frames in 60 seconds: 1800 at 30 fps. After the first refresh ad_reload raises the gap to 90
    // seconds.
    adChangeCntMax = 60 * fps();
    // Looks redundant but is needed: a setHouchiOn before set-up had no m_main to listen on and
    // could only store the flag.
    setHouchiOn(houchiOn);
    m_frameListener = m_clip->addEventListener(plat::EventType::ENTER_FRAME, [this](plat::Event&) { onFrame(); });
    // The window sits in the middle of a taller display.
    double down = (m_manager.displaynHeight() - 960) / 2.0;
    // On an 1136-high display each part moves down by 88.
    for (const char* part : {"_logo", "ad_dummy", "_window", "close_btn"}) {
        plat::DisplayObject* o = m_clip->child(part);
        o->setY(o->y() + down);
    }
    auto* logo = m_clip->child("_logo");
    logo->setMouseEnabled(false);
    if (auto* c = dynamic_cast<plat::Container*>(logo))
        c->setMouseChildren(false);
}

void InterAdMC::setSceneChangeOn(bool v)
{
    sceneChangeOn = v;
    if (!v) {
        kirikaeCntNow = 0;
        lastCMTime = nowSec();
    }
}

void InterAdMC::setHouchiOn(bool v)
{
    houchiOn = v;
    if (!m_main)
        return;
    // Old listeners go first, so repeated calls do not pile them up.
    if (m_downListener)
        m_main->removeEventListener(m_downListener);
    if (m_moveListener)
        m_main->removeEventListener(m_moveListener);
    m_downListener = m_moveListener = 0;
    if (!v) {
        houchiFPSCntNow = 0;
        return;
    }
    m_downListener = m_main->addEventListener(plat::EventType::MOUSE_DOWN, [this](plat::Event&) { houchiFPSCntNow = 0; });
    m_moveListener = m_main->addEventListener(plat::EventType::MOUSE_MOVE, [this](plat::Event&) { houchiFPSCntNow = 0; });
}

void InterAdMC::setHouchiDispSec(int s)
{
    m_houchiSec = s;
    // 60 seconds at 30 fps give 1800 frames. Zero switches the idle trigger off in onFrame.
    houchiFPSCntMax = s * fps();
    lastCMTime = nowSec();
}

void InterAdMC::clear()
{
    kirikaeCntNow = 0;
    lastCMTime = nowSec();
    houchiFPSCntNow = 0;
    ++m_clears;
}

void InterAdMC::ad_reload()
{
    if (!m_ad1 || adChangeCntNow <= adChangeCntMax)
        return;
    // The slot with the newer stamp is left alone, so a page ready to show survives the reload.
    // Equal stamps reload the first slot.
    if (m_ad1->timeStamp > m_ad2->timeStamp)
        m_ad2->_reload();
    else
        m_ad1->_reload();
    adChangeCntNow = 0;
    adChangeCntMax = 90 * fps();
}

Ad* InterAdMC::choose() const
{
    if (!m_ad1)
        return nullptr;
    bool one = m_ad1->is_conmplete(), two = m_ad2->is_conmplete();
    if (one && two)
        return m_ad1->timeStamp > m_ad2->timeStamp ? m_ad1.get() : m_ad2.get();
    if (one)
        return m_ad1.get();
    if (two)
        return m_ad2.get();
    return nullptr;
}

void InterAdMC::closeOwnViewsAndHideFrames()
{
    m_manager._stop_jishaWall();
    m_manager._stop_jishaZengamen();
    m_manager._adChudanAll();
}

void InterAdMC::registerClose()
{
    MyClickManager* clicks = m_manager.clicks();
    if (!clicks)
        return;
    // Removed before it is added, so reopening the window leaves one close handler rather than one
    // per showing.
    clicks->removeEventListener(m_closeBtn);
    clicks->addEventListener(m_closeBtn, [this](MyEvent&) { onCloseClick(); });
}

void InterAdMC::showWith(Ad* slot)
{
    m_ad = slot;
    m_clip->setVisible(true);
    slot->_start(m_dummy);
    raise();
}

bool InterAdMC::_start()
{
    // The counters restart even when no slot has a page, so a refused showing is not tried again
    // at the very next check.
    clear();
    houtiDisp = 0;
    if (dispFlg == 1) {
        closeOwnViewsAndHideFrames();
        return true;
    }
    Ad* slot = choose();
    if (!slot)
        return false;
    closeOwnViewsAndHideFrames();
    dispFlg = 1;
    showWith(slot);
    registerClose();
    return true;
}

bool InterAdMC::_start_houchi()
{
    clear();
    if (dispFlg == 1) {
        closeOwnViewsAndHideFrames();
        houtiDisp = 1;
        return true;
    }
    Ad* slot = choose();
    if (!slot)
        return false;
    registerClose();
    closeOwnViewsAndHideFrames();
    showWith(slot);
    dispFlg = 1;
    houtiDisp = 1;
    m_manager.chudanBGM();
    return true;
}

void InterAdMC::onCloseClick()
{
    // Must be tested before _stop, which sets houtiDisp back to 0; otherwise the music would stay
    // suspended.
    if (houtiDisp == 1)
        m_manager.rePlayBGM();
    _stop();
    m_manager._adActiveAll();
}

void InterAdMC::_stop()
{
    // Past this test a showing has taken place, so m_clip and m_ad are set.
    if (dispFlg != 1)
        return;
    m_clip->setVisible(false);
    m_ad->_stop();
    dispFlg = 0;
    houtiDisp = 0;
    clear();
}

void InterAdMC::raise()
{
    if (m_clip && m_main && m_clip->parent() == m_main)
        m_main->raiseChild(m_clip.get());
}

void InterAdMC::onFrame()
{
    if (m_manager.suspended() || dispFlg == 1)
        return;
    ++adChangeCntNow;
    // These conditions pause the idle count without resetting it; the reload spacing above has
    // already advanced.
    if (houchiFPSCntMax == 0 || !houchiOn || !m_manager.sinsaCheck())
        return;
    ++houchiFPSCntNow;
    // Equality makes this fire once per idle stretch, three seconds early: with a limit of 1800 at
    // 30 fps, at frame 1710.
    if (houchiFPSCntNow + 3 * fps() == houchiFPSCntMax)
        ad_reload();
    // _start_houchi clears the idle count itself, so a failed attempt also waits the full idle
    // time again.
    if (houchiFPSCntNow >= houchiFPSCntMax && _start_houchi())
        houchiFPSCntNow = 0;
}

bool InterAdMC::cm_disp_check(bool interAD_display)
{
    // While switched off, the period keeps moving along, so switching on does not show an ad for
    // time already past.
    if (!sceneChangeOn) {
        lastCMTime = nowSec();
        return false;
    }
    if (!interAD_display || dispFlg == 1)
        return false;
    int64_t now = nowSec();
    // With dispSec 30 the reload is asked for from 28 seconds on and the showing from 31, as both
    // comparisons are strict.
    if (dispSec > 0 && now - lastCMTime + 3 > dispSec)
        ad_reload();
    if (dispSec > 0 && now - lastCMTime > dispSec && m_manager._start_interAdMC())
        return true;
    // With a limit of 5 the reload is asked for at count 4 and the showing at 5. This rule also
    // gets its turn when the time rule's start was refused.
    if (kirikaeCntMax > 0 && kirikaeCntNow + 1 >= kirikaeCntMax)
        ad_reload();
    if (kirikaeCntMax > 0 && kirikaeCntNow >= kirikaeCntMax && m_manager._start_interAdMC())
        return true;
    return false;
}
