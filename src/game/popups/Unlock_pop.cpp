/*
 * Shows a newly unlocked area in two steps, a name card on the pop-up's own timeline and then a
 * panel in _dialog. play_loop goes through the states: 1 card opening, 2 waiting for a tap, 3 and
 * 4 card closing while the panel opens, 5 waiting for the close. The tap handlers only change
 * flags, and play_loop acts on them. Whether ads are live is asked once per opening and decides
 * both the layout and the ad calls.
 */
#include "game/popups/Unlock_pop.h"

#include "game/data/Pro.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/PopupKit.h"
#include "game/services/ads/Ad.h"
#include "platform/text/TextField.h"

Unlock_pop::Unlock_pop()
    : _dialog(child<plat::MovieClip>("_dialog")),
      midashiMC(_dialog->child("_in.midashiMC")),
      innerPanel(_dialog->child("_in._dialog")),
      _waku(_dialog->child("_in._waku")),
      close_btn(_dialog->child("_in.close_btn"))
{
    m_name = std::make_unique<TextReplace>(*child<plat::TextField>("_in.unlock_txt"));
    // Kept because an opening without ads moves both clips, and a later one with ads must put them
    // back.
    m_headingY = midashiMC->y();
    m_panelY = innerPanel->y();
    _dialog->stop();
    _dialog->setVisible(false);
    popkit::stopAtEnd(_dialog);
}

Unlock_pop::~Unlock_pop() = default;

void Unlock_pop::_start(int areaNo)
{
    unlockAreaNo = areaNo;
    clickFlg = 0;
    endFlg = 0;
    ad_startFlg = 0;
    to_start();
    _dialog->gotoAndStop(2);
    _dialog->setVisible(false);
    gotoAndPlay(2);
    statsFlg = 1;
    sinsaCheck = popkit::adsLive();
    if (sinsaCheck) {
        _waku->setVisible(true);
        midashiMC->setY(m_headingY);
        innerPanel->setY(m_panelY);
        if (Main* m = Main::getInstance(); m && m->ad_rectan_420)
            m->ad_rectan_420->_reload_sec_over();
    } else {
        _waku->setVisible(false);
        midashiMC->setY(HEADING_Y);
        innerPanel->setY(PANEL_Y);
    }
    if (Pro* pro = popkit::pro()) {
        const LocationDataMasta& area = pro->getLocateData(areaNo);
        m_name->replace({{"NEWAREA", area.getAreaName()}});
        auto* icon = _dialog->child<plat::MovieClip>("_in._dialog.mapIcon");
        // The area number is used directly as the frame number, so the icon clip needs a frame for
        // each area that can be unlocked.
        icon->gotoAndStop(areaNo);
        icon->child("markMC")->setVisible(false);
        _dialog->child<plat::TextField>("_in._dialog.detail_txt")->setText(area.getDetails());
    }
}

void Unlock_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    if (statsFlg == 1) {
        if (!popkit::atLastFrame(this))
            return;
        statsFlg = 2;
        // The tap is set only when the card has fully opened, so earlier taps are not stored and
        // cannot skip it.
        popkit::tap(this, [this] { onCardTap(); }, false);
        return;
    }
    if (statsFlg == 3) {
        _dialog->gotoAndPlay(2);
        _dialog->setVisible(true);
        statsFlg = 4;
    }
    if (statsFlg == 4) {
        // The name card closes backwards while the panel opens.
        if (currentFrame() > 2) {
            prevFrame();
            return;
        }
        if (!popkit::atLastFrame(_dialog))
            return;
        // The ad waits until the panel stands still on its last frame. ad_startFlg limits this to
        // once per opening and tells _stop that there is an ad to stop.
        if (!ad_startFlg && sinsaCheck) {
            if (Main* m = Main::getInstance(); m && m->ad_rectan_420)
                m->ad_rectan_420->_start(_dialog->child("_in.rect_420"));
            ad_startFlg = 1;
        }
        statsFlg = 5;
        popkit::tap(close_btn, [this] { onClose(); }, false);
        return;
    }
    if (statsFlg == 5 && clickFlg) {
        clickFlg = 0;
        _stop();
    }
}

void Unlock_pop::onCardTap()
{
    if (statsFlg == 2) {
        popkit::playSE(SoundMaster::SE_CLICK);
        statsFlg = 3;
    } else {
        // The card's tap stays registered under the panel, so in state 5 a tap anywhere on the
        // pop-up closes it. In the states before that onClose ignores it.
        onClose();
    }
}

void Unlock_pop::onClose()
{
    // A tap on the button also reaches the card's own tap: one close.
    if (statsFlg != 5 || clickFlg)
        return;
    popkit::playSE(SoundMaster::SE_CLICK);
    clickFlg = 1;
}

// Takes off both taps, whichever step was reached, and stops the ad only if this opening got as
// far as starting it.
void Unlock_pop::_stop()
{
    popkit::untap(this);
    popkit::untap(close_btn);
    if (ad_startFlg) {
        if (Main* m = Main::getInstance(); m && m->ad_rectan_420)
            m->ad_rectan_420->_stop();
        ad_startFlg = 0;
    }
    to_stop();
    statsFlg = 0;
    endFlg = 1;
}

void Unlock_pop::_remove()
{
    popkit::untap(this);
    popkit::untap(close_btn);
    m_name.reset();
    Base_pop::_remove();
}
