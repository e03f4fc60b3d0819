/*
 * Shows one line of text and fades it out after a tap. onTap only raises clickFlg, and play_loop
 * moves statsFlg from 1 to 2 to 3 and closes at the end.
 */
#include "game/popups/Dokuhaku_pop.h"

#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/PopupKit.h"
#include "platform/text/TextField.h"

Dokuhaku_pop::Dokuhaku_pop()
{
    setMouseChildren(false); // the whole pop-up takes the tap
    addFrameScript(OPEN_STOP_FRAME, [this] { stop(); });
}

void Dokuhaku_pop::_start(const std::string& txt)
{
    setAlpha(1);
    m_line = txt;
    clickFlg = 0;
    to_start();
    popkit::tap(this, [this] { onTap(); }, false);
    gotoAndPlay(2);
    statsFlg = 1;
    child<plat::TextField>("_in.in_txt")->setText(m_line);
}

void Dokuhaku_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    if (statsFlg == 1 && popkit::atLastFrame(this))
        statsFlg = 2;
    if (statsFlg == 3) {
        setAlpha(alpha() - FADE_STEP);
        // Twelve subtractions of 1/12 may leave a tiny remainder instead of 0, hence the small
        // tolerance.
        if (alpha() <= 1e-9)
            _stop();
    }
    if (clickFlg == 1) {
        clickFlg = 0;
        statsFlg = 3;
    }
}

void Dokuhaku_pop::onTap()
{
    // Taps during the opening or the fade are ignored, so the fade cannot be asked for twice.
    if (statsFlg != 2)
        return;
    popkit::playSE(SoundMaster::SE_PUT_GLASS);
    clickFlg = 1;
}

void Dokuhaku_pop::_stop()
{
    popkit::untap(this);
    to_stop();
}

void Dokuhaku_pop::_remove()
{
    popkit::untap(this);
    Base_pop::_remove();
}
