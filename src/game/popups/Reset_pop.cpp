/*
 * Asks whether to reset the play history and acts on the answer from the frame loop. Taps only
 * record a choice in clickFlg; play_loop opens the dialog for answers at its last frame, carries
 * out the choice and then calls _stop, which sets endFlg.
 */
#include "game/popups/Reset_pop.h"

#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"

using namespace plat;

Reset_pop::Reset_pop() : ok_btn(child("_in.ok_btn")), cancel_btn(child("_in.cancel_btn")) {}

void Reset_pop::_start()
{
    clickFlg = 0;
    to_start();
    MyClickManager& taps = *main->myClickManager;
    for (DisplayObject* b : {ok_btn, cancel_btn}) {
        if (auto* c = dynamic_cast<Container*>(b))
            c->setMouseChildren(false);
        taps.addEventListener(b, [this, b](MyEvent&) {
            // Refuses taps during the opening and after the first answer, so one opening yields a
            // single choice.
            if (statsFlg != 2 || clickFlg != 0)
                return;
            main->soundMaster->playSE("putglass");
            clickFlg = b == ok_btn ? 1 : 2;
        });
        taps.setDownMeido(b, 0);
    }
    gotoAndPlay(2);
    statsFlg = 1;
    main->soundMaster->playSE("alert");
}

void Reset_pop::play_loop()
{
    if (startFlg == 0)
        return;
    Base_pop::play_loop();
    if (statsFlg == 1) {
        if (currentFrame() < totalFrames())
            return;
        statsFlg = 2;
    }
    if (clickFlg == 1) {
        // Only OK reaches the reset; cancel goes straight to the closing below.
        savedata->toHistoryReset();
        // Saved at once: a reset the player has seen done must survive quitting at the title.
        savedata->_save("プレイ履歴をリセットした");
    }
    if (clickFlg != 0) {
        clickFlg = 0;
        _stop();
    }
}

void Reset_pop::removeTaps()
{
    if (!main)
        return;
    main->myClickManager->removeEventListener(ok_btn);
    main->myClickManager->removeEventListener(cancel_btn);
}

void Reset_pop::_stop()
{
    removeTaps();
    to_stop();
    // With statsFlg back at 0 the tap handler accepts nothing until the next opening has played.
    statsFlg = 0;
    endFlg = 1;
}

void Reset_pop::_remove()
{
    removeTaps();
    Base_pop::_remove();
}
