#pragma once
// The settings dialog, a shared pop-up of the application object: a sound
// switch, a reminder switch (not on iOS), the review page and a close button.
// Each switch writes the persistent store at once; the switches are set from
// the store when the dialog is made and after that only by their own taps.
#include "game/frame/Base_pop.h"

class Setting_pop : public Base_pop {
public:
    Setting_pop();

    void _start();
    void play_loop() override;
    void _stop() override;
    /** Closes and forgets its user; the dialog stays usable (it lives for the whole run). */
    void _remove() override;

private:
    void tapSound();
    void tapPush();
    void tapReview();
    void tapClose();

    /** 0 open, 1 close asked, 2 closing. */
    int closeFlg = 0;
    bool isAndroid = false;
    plat::MovieClip* _dialog;
    plat::DisplayObject* close_btn;
    plat::MovieClip* soundSwitch;
    plat::DisplayObject* pushMC;
    plat::MovieClip* pushSwitch;
    plat::DisplayObject* review_btn;
};
