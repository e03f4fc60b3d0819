#pragma once
// The mask of phenomenon 14 at the headman's house: it fades in, drifts after
// the finger and turns its eyes to it. The location scene shows and hides it
// (for the phenomenon player) and steps it every frame.
#include "platform/display/MovieClip.h"

#include <optional>

class Hannya : public plat::MovieClip {
public:
    static constexpr double FADE_STEP = 1.0 / 30;
    static constexpr double DRIFT_DIVISOR = 35;

    /** Hidden, stopped, and neither it nor its children take pointer input. */
    Hannya();

    void _start();
    void _stop();
    /** One frame; nothing while not started. The pointer is the application's, in stage units (none: not seen yet). */
    void play_loop(std::optional<plat::Point> pointer);

    int startFlg = 0;
    /** 1 fading in, 2 fully shown. */
    int statsFlg = 0;
    std::optional<plat::Point> move_p;
};
