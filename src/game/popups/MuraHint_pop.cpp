/*
 * Shows a notice that fades out after its close button is pressed. onClose raises clickFlg, and
 * play_loop runs the fade and reports the end through endFlg.
 */
#include "game/popups/MuraHint_pop.h"

#include "game/frame/SoundMaster.h"
#include "game/popups/PopupKit.h"

MuraHint_pop::MuraHint_pop() : m_closeBtn(child("_in.close_btn"))
{
    addFrameScript(OPEN_STOP_FRAME, [this] { stop(); });
}

void MuraHint_pop::_start()
{
    setAlpha(1);
    clickFlg = 0;
    to_start();
    popkit::tap(m_closeBtn, [this] { onClose(); });
    gotoAndPlay(2);
    statsFlg = 1;
}

void MuraHint_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    if (statsFlg == 1 && popkit::atLastFrame(this))
        statsFlg = 2;
    if (statsFlg == 3) {
        setAlpha(alpha() - FADE_STEP);
        if (alpha() <= 1e-9) {
            _stop();
            // Set only after a complete fade, so a _stop called from elsewhere does not count as
            // read.
            endFlg = 1;
        }
    }
    if (clickFlg == 1) {
        clickFlg = 0;
        statsFlg = 3;
    }
}

void MuraHint_pop::onClose()
{
    if (statsFlg != 2)
        return;
    popkit::playSE(SoundMaster::SE_PUT_GLASS);
    clickFlg = 1;
}

void MuraHint_pop::_stop()
{
    popkit::untap(m_closeBtn);
    to_stop();
}

void MuraHint_pop::_remove()
{
    popkit::untap(m_closeBtn);
    Base_pop::_remove();
}
