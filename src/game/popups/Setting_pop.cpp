/*
 * Runs the settings dialog, whose switches change the stored settings directly from their tap
 * handlers. Closing takes several frames: tapClose asks for it through closeFlg, and play_loop
 * then steps the opening animation backwards until _stop can end it.
 */
#include "game/popups/Setting_pop.h"

#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/Utility.h"

using namespace plat;

Setting_pop::Setting_pop()
    : _dialog(child<MovieClip>("_dialog")),
      close_btn(child("_dialog._in.close_btn")),
      soundSwitch(child<MovieClip>("_dialog._in.soundMC.onoff_btn")),
      pushMC(child("_dialog._in.pushMC")),
      pushSwitch(child<MovieClip>("_dialog._in.pushMC.onoff_btn")),
      review_btn(child("_dialog._in.reviewMC.review_btn"))
{
    setSynchroBgAlpha(child("_bg"), this);
    // The opening stops on its last frame; the close runs it backwards.
    _dialog->stop();
    _dialog->addFrameScript(_dialog->totalFrames(), [d = _dialog] { d->stop(); });
    // Holds for every system other than iOS, and stays false when there is no application object.
    isAndroid = main && main->isOS() != "iOS";
    pushMC->setVisible(isAndroid);
    if (main) {
        pushSwitch->gotoAndStop(main->pushNg() == 0 ? "onFrame" : "offFrame");
        soundSwitch->gotoAndStop(main->so->getInt("soundNg") == 0 ? "onFrame" : "offFrame");
    }
}

void Setting_pop::_start()
{
    closeFlg = 0;
    to_start();
    MyClickManager& taps = *main->myClickManager;
    taps.addEventListener(close_btn, [this](MyEvent&) { tapClose(); });
    taps.addEventListener(review_btn, [this](MyEvent&) { tapReview(); });
    if (isAndroid)
        taps.addEventListener(pushSwitch, [this](MyEvent&) { tapPush(); });
    taps.addEventListener(soundSwitch, [this](MyEvent&) { tapSound(); });
    _dialog->gotoAndPlay(2);
}

void Setting_pop::play_loop()
{
    if (startFlg == 0)
        return;
    Base_pop::play_loop();
    // The first loop after the tap drops the close listener; the following ones step back one
    // frame each. From frame 10, eight loops reach frame 2 and the ninth calls _stop.
    if (closeFlg == 1) {
        main->myClickManager->removeEventListener(close_btn);
        closeFlg = 2;
    } else if (closeFlg == 2) {
        // Closes by running its opening backwards.
        if (_dialog->currentFrame() < 3)
            _stop();
        else
            _dialog->prevFrame();
    }
}

void Setting_pop::_stop()
{
    closeFlg = 0;
    if (main)
        main->myClickManager->removeEventListener(close_btn);
    to_stop();
}

// Does not call Base_pop::_remove, because the dialog is reused; it closes only if open, then
// clears its user.
void Setting_pop::_remove()
{
    if (startFlg == 1)
        _stop();
    myUser.clear();
}

// A stored soundNg of 0 means sound on. The store, both volumes and the switch frame change
// together, so the switch keeps showing what is stored.
void Setting_pop::tapSound()
{
    PersistentStore& so = *main->so;
    SoundMaster& sound = *main->soundMaster;
    if (so.getInt("soundNg") == 0) {
        so.set("soundNg", 1);
        sound.volOffBGM();
        sound.volOffSE();
        soundSwitch->gotoAndStop("offFrame");
    } else {
        so.set("soundNg", 0);
        sound.volOnBGM();
        sound.volOnSE();
        soundSwitch->gotoAndStop("onFrame");
    }
    so.flush();
    // After the switch, so that the click is heard only when the sound came on.
    sound.playSE("putglass");
}

void Setting_pop::tapPush()
{
    main->soundMaster->playSE("putglass");
    main->setPushNg(main->pushNg() == 0 ? 1 : 0);
    // Reads the value back after setting it, so the switch shows what the application object now
    // reports.
    pushSwitch->gotoAndStop(main->pushNg() == 1 ? "offFrame" : "onFrame");
}

void Setting_pop::tapReview()
{
    MyUtil::_review();
    // Records that the review button was tapped, whatever the player then does on the page.
    main->so->set("review", 1);
    main->so->flush();
}

void Setting_pop::tapClose()
{
    // Accepts the tap only while open; another tap during closing would otherwise set closeFlg
    // back to 1.
    if (closeFlg != 0)
        return;
    main->soundMaster->playSE("putglass");
    closeFlg = 1;
}
