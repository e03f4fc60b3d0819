/*
 * Shows one of two cards and, when the player closes it, records its number in the savedata. The
 * close tap only sets closeFlg; the next play_loop step saves and then stops.
 */
#include "game/popups/Cleared_pop.h"

#include "game/data/Savedata.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/PopupKit.h"

Cleared_pop::Cleared_pop() : close_btn(child("_in.close_btn")), m_blocker(DummySprite::create())
{
    // The whole screen takes touches while the card shows.
    m_blocker->_start(this);
}

void Cleared_pop::_start(int viewFrame)
{
    to_start();
    closeFlg = 0;
    popkit::tap(close_btn, [this] { onClose(); });
    // Doubles as the frame of in_txtMC and the number saved on closing: 1 stays 1, while 2, 3 or 0
    // become 2.
    clear_cnt = viewFrame == 1 ? 1 : 2;
    child<plat::MovieClip>("_in.in_txtMC")->gotoAndStop(clear_cnt);
    popkit::playSE(SoundMaster::SE_NOTIFY_BG_CHANGE);
    gotoAndPlay(2);
}

void Cleared_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    if (!closeFlg)
        return;
    closeFlg = 0;
    // Saving happens only on this path, so a card ended by _stop from outside is not recorded as
    // shown.
    if (savedata) {
        savedata->setMementoClearedPopFlg(clear_cnt);
        savedata->_save(SAVE_LABEL);
    }
    _stop();
}

void Cleared_pop::onClose()
{
    if (!startFlg)
        return;
    popkit::playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Cleared_pop::_stop()
{
    popkit::untap(close_btn);
    to_stop();
}

void Cleared_pop::_remove()
{
    popkit::untap(close_btn);
    m_blocker->_remove();
    Base_pop::_remove();
}
