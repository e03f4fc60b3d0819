#pragma once
// The villager notice: told once per installation, the first time a
// villager's silhouette has been seen in the light. Closed by its button once
// it has come in, then faded out over about twelve frames; endFlg tells the
// scene that it has been read.
//
// Art: an own timeline that stops on frame 14; _in holding close_btn.
#include "game/frame/Base_pop.h"

class MuraHint_pop : public Base_pop {
public:
    static constexpr int OPEN_STOP_FRAME = 14;
    static constexpr double FADE_STEP = 1.0 / 12;

    MuraHint_pop();

    void _start();
    void play_loop() override;
    void _stop() override;
    void _remove() override;

    /** 1 opening, 2 waiting for the button, 3 fading. */
    int statsFlg = 0;
    /** 1 once the notice has faded out; the scene sets it back to 0. */
    int endFlg = 0;

private:
    void onClose();

    plat::DisplayObject* m_closeBtn;
    int clickFlg = 0;
};
