/*
 * Shows one phenomenon's condition text until its close button is tapped. _start sets the text,
 * the tap and the flags; from then on play_loop acts on them once a frame, starting the ad when
 * the inner dialog reaches its last frame and calling _stop after a tap. sinsaCheck is read once
 * per opening and picks either the ad or the eye clips, and _stop goes by the same stored value.
 */
#include "game/phenomena/Joken_pop.h"

#include "game/data/Pro.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"
#include "platform/text/TextField.h"

#include <string>

using namespace plat;

Joken_pop::Joken_pop()
    : _dialog(child<MovieClip>("_dialog")), close_btn(child("_dialog._in.close_btn")), ad_feed(child("_dialog._in.ad_feed"))
{
    setSynchroBgAlpha(child("_bg"), this);
    _dialog->stop();
    // Without this stop the timeline would loop, and play_loop waits for the dialog to stand on
    // its last frame.
    _dialog->addFrameScript(_dialog->totalFrames(), [d = _dialog] { d->stop(); });
    for (size_t i = 0; i < eyes.size(); ++i) {
        eyes[i] = child<MovieClip>("_dialog._in.eyeMC" + std::to_string(i + 1));
        eyes[i]->setMouseEnabled(false);
        eyes[i]->setMouseChildren(false);
    }
    showEyes(false);
}

void Joken_pop::showEyes(bool on)
{
    for (MovieClip* e : eyes) {
        e->setVisible(on);
        if (on)
            e->play();
        else
            e->stop();
    }
}

void Joken_pop::_start(int kaiki)
{
    clickFlg = 0;
    to_start();
    if (auto* c = dynamic_cast<Container*>(close_btn))
        c->setMouseChildren(false);
    main->myClickManager->addEventListener(close_btn, [this](MyEvent&) {
        if (clickFlg != 0)
            return;
        main->soundMaster->playSE("putglass");
        // The tap is just marked; play_loop does the closing, so the listener is not removed from
        // inside its own handler.
        clickFlg = 1;
    });
    _step = 1;
    ad_startFlg = 0;
    _dialog->gotoAndPlay(2);
    sinsaCheck = main->adManager->sinsaCheck();
    m_loadNo = kaiki;
    child<TextField>("_dialog.jokenMC.joken_txt")->setText(main->pro->getKaikiMasta(kaiki).getJokenString());
    showEyes(!sinsaCheck);
    gotoAndPlay(1);
}

void Joken_pop::play_loop()
{
    if (startFlg == 0)
        return;
    Base_pop::play_loop();
    // Tested before the opening's end, so a tap during the opening closes the dialog without
    // starting the ad.
    if (clickFlg != 0) {
        _stop();
        return;
    }
    if (_step == 1 && _dialog->currentFrame() == _dialog->totalFrames()) {
        _step = 2;
        if (ad_startFlg == 0) {
            ad_startFlg = 1;
            if (sinsaCheck)
                main->ad_feed1->_start_no_reload(ad_feed);
        }
    }
}

void Joken_pop::_stop()
{
    if (main) {
        main->myClickManager->removeEventListener(close_btn);
        // After an early close ad_startFlg is still 0, and an ad that was not started is not
        // stopped.
        if (ad_startFlg == 1 && sinsaCheck)
            main->ad_feed1->_stop();
    }
    ad_startFlg = 0;
    showEyes(false);
    to_stop();
}

void Joken_pop::_remove()
{
    if (main)
        main->myClickManager->removeEventListener(close_btn);
    Base_pop::_remove();
}
