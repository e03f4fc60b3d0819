/*
 * Shows a villager's name and hint for one location until its card is tapped. The card's tap only
 * raises clickFlg, and play_loop does the closing, while the share button acts at once inside its
 * callback.
 */
#include "game/popups/Hint_pop.h"

#include "game/data/Pro.h"
#include "game/frame/BitmapDataMaster.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/PopupKit.h"
#include "game/services/share/MyTweet.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"

Hint_pop::Hint_pop() : m_card(child<plat::Container>("_dialog._in")), m_twBtn(child<plat::Container>("_dialog.tw_btn"))
{
    addFrameScript(OPEN_STOP_FRAME, [this] { stop(); });
    // The card and the button take the tap themselves, never their texts or plates.
    m_card->setMouseChildren(false);
    m_twBtn->setMouseChildren(false);
}

void Hint_pop::_start(int areaNo)
{
    clickFlg = 0;
    m_areaNo = areaNo;
    to_start();
    popkit::tap(m_card, [this] { onCard(); }, false);
    popkit::tap(m_twBtn, [this] { onShare(); });
    gotoAndPlay(2);
    statsFlg = 1;
    // Without the game data the strings of the previous opening stay and are shown again.
    if (Pro* pro = popkit::pro()) {
        m_charName = pro->hintMasta.getCharName(areaNo);
        m_hint = pro->hintMasta.getHintString(areaNo);
    }
    child<plat::TextField>("_dialog._in.name_txt")->setText(m_charName);
    child<plat::TextField>("_dialog._in.hint_txt")->setText(m_hint);
}

void Hint_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    // Only the end of the opening timeline unlocks the card; onCard ignores taps before that. The
    // share button does not look at statsFlg, so it works during the opening too.
    if (statsFlg == 1 && popkit::atLastFrame(this))
        statsFlg = 2;
    if (clickFlg == 1) {
        clickFlg = 0;
        _stop();
    }
}

void Hint_pop::onCard()
{
    if (statsFlg != 2)
        return;
    popkit::playSE(SoundMaster::SE_PUT_GLASS);
    clickFlg = 1;
}

void Hint_pop::onShare()
{
    // No sound: the share sheet answers for itself.
    if (!main || !main->myTW || !main->bitmapDataMaster)
        return;
    main->myTW->_send_for_image(shareText(), main->bitmapDataMaster->getSnsImage());
}

// Shared by _stop and _remove, so both taps are dropped whichever way the pop-up ends.
void Hint_pop::removeTaps()
{
    popkit::untap(m_card);
    popkit::untap(m_twBtn);
}

void Hint_pop::_stop()
{
    removeTaps();
    to_stop();
}

void Hint_pop::_remove()
{
    removeTaps();
    Base_pop::_remove();
}
