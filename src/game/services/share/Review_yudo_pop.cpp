/*
 * Asks the player for a review and records the answer. _start opens the pop-up and registers both
 * buttons with the click manager, and answer handles a press, then takes the buttons off again
 * before closing through to_stop.
 */
#include "game/services/share/Review_yudo_pop.h"

#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/Utility.h"
#include "platform/store/PersistentStore.h"

Review_yudo_pop::Review_yudo_pop()
{
    m_yes = child<plat::DisplayObject>("_dialog.yes_btn");
    m_no = child<plat::DisplayObject>("_dialog.no_btn");
    setSynchroBgAlpha(child<plat::DisplayObject>("_bg"), this);
}

void Review_yudo_pop::_start()
{
    to_start();
    if (!main)
        return;
    main->myClickManager->addEventListener(m_yes, [this](MyEvent&) { answer(true); });
    main->myClickManager->addEventListener(m_no, [this](MyEvent&) { answer(false); });
}

void Review_yudo_pop::answer(bool yes)
{
    // With startFlg at any value but 1, a press plays no sound and saves nothing.
    if (!main || !savedata || startFlg != 1)
        return;
    main->soundMaster->playSE(SoundMaster::SE_CLICK);
    if (yes) {
        // The mark is set and flushed before the review page opens, since the player may not come
        // back to the app from there.
        main->so->set("review", plat::StoreValue(1));
        savedata->yudoEnd();
        main->so->flush();
        MyUtil::_review();
    } else {
        savedata->yudoEnd();
    }
    dropButtons();
    to_stop();
}

void Review_yudo_pop::dropButtons()
{
    if (!main)
        return;
    main->myClickManager->removeEventListener(m_yes);
    main->myClickManager->removeEventListener(m_no);
}

void Review_yudo_pop::_stop()
{
    dropButtons();
    to_stop();
}

void Review_yudo_pop::_remove()
{
    _stop();
    myUser.clear();
    Base_pop::_remove();
}
