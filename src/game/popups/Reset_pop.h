#pragma once
// The title's reset dialog: OK starts a new playthrough, cancel leaves the
// history as it is. The answers are taken once the opening has played.
#include "game/frame/Base_pop.h"

class Reset_pop : public Base_pop {
public:
    Reset_pop();

    void _start();
    void play_loop() override;
    void _stop() override;
    void _remove() override;

    /** 1 once the dialog has closed; the title scene resets it. */
    int endFlg = 0;

private:
    void removeTaps();

    /** 1 opening, 2 open. */
    int statsFlg = 0;
    /** 1 OK, 2 cancel. */
    int clickFlg = 0;
    plat::DisplayObject* ok_btn;
    plat::DisplayObject* cancel_btn;
};
