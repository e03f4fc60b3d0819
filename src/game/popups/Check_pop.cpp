/*
 * Runs a two-button question from opening animation to answer. _start registers both buttons and
 * plays the dialog; a tap goes through answer into clickFlg, and the next play_loop step calls the
 * answered hook and then close. All ways of closing a running dialog pass through close, which
 * removes the taps and stops the ad and the eyes.
 */
#include "game/popups/Check_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"

#include <string>

Check_pop::Check_pop()
    : _dialog(child<plat::MovieClip>("_dialog"))
    , yes_btn(child("_dialog._in.yes_btn"))
    , no_btn(child("_dialog._in.no_btn"))
    , ad_feed(child("_dialog._in.ad_feed"))
{
    setSynchroBgAlpha(child("_bg"), this);
    _dialog->stop();
    _dialog->addFrameScript(_dialog->totalFrames(), [d = _dialog] { d->stop(); });
    for (int i = 1; i <= EYES; ++i) {
        plat::MovieClip* e = child<plat::MovieClip>("_dialog._in.eyeMC" + std::to_string(i));
        m_eyes[static_cast<size_t>(i - 1)] = e;
        e->setVisible(false);
        e->stop();
        Pro::toEnabled(e);
    }
}

void Check_pop::_start()
{
    clickFlg = 0;
    ad_startFlg = 0; // each opening runs its own ad step
    to_start();
    MyClickManager& taps = *main->myClickManager;
    // The handlers capture this; close() and _remove unregister them.
    for (auto [btn, flag] : {std::pair{yes_btn, 1}, std::pair{no_btn, 2}}) {
        if (auto* c = dynamic_cast<plat::Container*>(btn))
            c->setMouseChildren(false);
        // The flag is copied under its own name because a lambda cannot capture a structured
        // binding directly before C++20.
        taps.addEventListener(btn, [this, flag = flag](MyEvent&) { answer(flag); });
    }
    _step = 1;
    _dialog->gotoAndPlay(2);
    sinsaCheck = main->adManager->sinsaCheck();
    for (plat::MovieClip* e : m_eyes) {
        e->setVisible(!sinsaCheck);
        if (sinsaCheck)
            e->stop();
        else
            e->play();
    }
}

// The first tap wins: once clickFlg is set, further taps on either button are ignored until the
// next opening.
void Check_pop::answer(int flag)
{
    if (startFlg != 1 || clickFlg != 0)
        return;
    main->soundMaster->playSE("putglass");
    clickFlg = flag;
}

void Check_pop::play_loop()
{
    if (startFlg != 1)
        return;
    Base_pop::play_loop();
    // The ad waits for the last frame, when the dialog has finished moving. _step becomes 2, so it
    // starts once per opening.
    if (_step == 1 && _dialog->currentFrame() == _dialog->totalFrames()) {
        _step = 2;
        if (sinsaCheck) {
            main->ad_feed1->_start_no_reload(ad_feed);
            ad_startFlg = 1;
        }
    }
    if (clickFlg != 0) {
        // The hook runs first, so an owner that sees startFlg at 0 finds its work, such as
        // Trush_pop's save, already done.
        answered();
        close();
    }
}

// Leaves clickFlg alone, because the owner reads the answer after closing.
void Check_pop::close()
{
    main->myClickManager->removeEventListener(yes_btn);
    main->myClickManager->removeEventListener(no_btn);
    if (ad_startFlg == 1) {
        ad_startFlg = 0;
        main->ad_feed1->_stop();
    }
    for (plat::MovieClip* e : m_eyes)
        e->stop();
    to_stop();
}

void Check_pop::_stop()
{
    if (startFlg == 1)
        close();
}

void Check_pop::_remove()
{
    // Without main there is no click manager to unregister from.
    if (main) {
        main->myClickManager->removeEventListener(yes_btn);
        main->myClickManager->removeEventListener(no_btn);
    }
    Base_pop::_remove();
}

// Order number 0 stands for no open order. An answer of no leaves the savedata untouched.
void Trush_pop::answered()
{
    if (clickFlg != 1)
        return;
    savedata->setOrderNo(0);
    savedata->_save("オーダーを取り消しました");
}
