/*
 * Runs a result card from its opening to its close, with a share button and, if sinsaCheck holds,
 * an ad. _start fills and lays out the card and plays it; play_loop waits for the last frame,
 * starts the ad once and then honours a close tap. Closing goes through _stop, which raises endFlg
 * for whoever opened the card. The card can be opened repeatedly, so _start sets flags and layout
 * afresh.
 */
#include "game/phenomena/ResultCard_pop.h"

#include "game/frame/BitmapDataMaster.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/TextReplace.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"
#include "game/services/share/MyTweet.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"

// The home heights are read here, before _start can move the parts, so the layout with an ad can
// be restored after one without.
ResultCard_pop::ResultCard_pop(AdlessLayout adless)
    : m_adless(adless),
      m_dialog(child<plat::MovieClip>("_dialog")),
      m_midashi(child("_dialog.midashiMC")),
      m_tw(child("_dialog.tw_btn")),
      m_close(child("_dialog.close_btn")),
      m_detail(child("_dialog.detail_box")),
      m_waku(child("_dialog._waku")),
      m_rect(child("_dialog.rect_420")),
      m_nameTxt(child<plat::TextField>("_dialog.detail_box.name_txt")),
      m_detTxt(child<plat::TextField>("_dialog.detail_box.det_txt")),
      m_midashiY(m_midashi->y()),
      m_twY(m_tw->y()),
      m_detailY(m_detail->y()),
      m_nameRp(std::make_unique<TextReplace>(*m_nameTxt))
{
    setSynchroBgAlpha(child("_bg"), this);
}

ResultCard_pop::~ResultCard_pop() = default;

void ResultCard_pop::_start(int n)
{
    to_start();
    closeFlg = 0;
    endFlg = 0;
    ad_startFlg = 0;
    m_adStepDone = false;
    if (main && main->myClickManager) {
        // The handlers capture `this`: the taps are removed at every close and in _remove.
        main->myClickManager->addEventListener(m_close, [this](MyEvent&) { onClose(); });
        main->myClickManager->addEventListener(m_tw, [this](MyEvent&) { onShare(); });
    }

    // _remove drops this object, so a later opening has to make it again.
    if (!m_nameRp)
        m_nameRp = std::make_unique<TextReplace>(*m_nameTxt);
    fillTexts(n, *m_nameRp, *m_detTxt);

    // A set sinsaSource takes precedence over the ad manager; with neither at hand the card opens
    // without an ad.
    sinsaCheck = sinsaSource ? sinsaSource() : (main && main->adManager && main->adManager->sinsaCheck());
    if (sinsaCheck) {
        if (main && main->ad_rectan_420)
            main->ad_rectan_420->_reload_sec_over();
        m_waku->setVisible(true);
        m_midashi->setY(m_midashiY);
        m_tw->setY(m_twY);
        m_detail->setY(m_detailY);
    } else {
        m_waku->setVisible(false);
        m_midashi->setY(m_adless.midashiY);
        m_tw->setY(m_adless.twY);
        m_detail->setY(m_adless.detailY);
    }

    gotoAndPlay(2);
    statsFlg = 1;
}

void ResultCard_pop::play_loop()
{
    if (startFlg == 0)
        return;
    Base_pop::play_loop();
    if (statsFlg == 1 && currentFrame() >= totalFrames()) {
        adStep();
        statsFlg = 2;
    }
    // A close tap during the opening is kept in closeFlg and acted on here. In that case the ad is
    // started and stopped within the same frame.
    if (statsFlg == 2 && closeFlg == 1)
        _stop();
}

void ResultCard_pop::adStep()
{
    if (m_adStepDone)
        return;
    m_adStepDone = true;
    if (sinsaCheck && main && main->ad_rectan_420) {
        main->ad_rectan_420->_start_no_reload(m_rect);
        // Set only when the ad was really started, since _stop relies on it.
        ad_startFlg = 1;
    }
}

void ResultCard_pop::_stop()
{
    if (ad_startFlg == 1 && main && main->ad_rectan_420)
        main->ad_rectan_420->_stop();
    ad_startFlg = 0;
    removeTaps();
    // Remembered before the reset, so that stopping a card that is not open does not report an
    // end.
    bool wasOpen = statsFlg != 0;
    statsFlg = 0;
    if (wasOpen)
        endFlg = 1;
    to_stop();
}

void ResultCard_pop::_remove()
{
    removeTaps();
    m_nameRp.reset();
}

void ResultCard_pop::removeTaps()
{
    if (!main || !main->myClickManager)
        return;
    main->myClickManager->removeEventListener(m_close);
    main->myClickManager->removeEventListener(m_tw);
}

void ResultCard_pop::onClose()
{
    if (main && main->soundMaster)
        main->soundMaster->playSE(SoundMaster::SE_PUT_GLASS);
    closeFlg = 1;
}

void ResultCard_pop::onShare()
{
    // Sharing needs both the sender and the image source; if either is missing the tap does
    // nothing.
    if (!main || !main->myTW || !main->bitmapDataMaster)
        return;
    main->myTW->_send_for_image(shareText(), main->bitmapDataMaster->getSnsImage());
}
