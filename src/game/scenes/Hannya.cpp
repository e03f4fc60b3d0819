/*
 * Fades the clip in and moves it a fraction of the way to the pointer each frame; _start arms
 * play_loop and _stop makes it idle.
 */
#include "game/scenes/Hannya.h"

#include <cmath>

namespace {
constexpr double STAGE_W = 640;
constexpr double REACH = 100; // the pointer counts a little beyond the stage's edges
} // namespace

Hannya::Hannya()
{
    setVisible(false);
    stop();
    setMouseEnabled(false);
    setMouseChildren(false);
}

void Hannya::_start()
{
    startFlg = 1;
    setVisible(true);
    play();
    setAlpha(0);
    statsFlg = 1;
}

void Hannya::_stop()
{
    startFlg = 0;
    setVisible(false);
}

void Hannya::play_loop(std::optional<plat::Point> pointer)
{
    if (startFlg == 0)
        return;
    if (statsFlg == 1) {
        setAlpha(alpha() + FADE_STEP);
        // Thirty additions of 1/30 can end just under 1; the tolerance avoids an extra frame.
        if (alpha() >= 1 - 1e-9) {
            setAlpha(1);
            statsFlg = 2;
        }
    }
    if (pointer && pointer->x > -REACH && pointer->x < STAGE_W + REACH && pointer->y > -REACH && pointer->y < 960 + REACH) {
        // In the mask's own coordinates: the target moves with the mask, so it settles halfway.
        plat::Point local = globalToLocal(*pointer);
        move_p = plat::Point{local.x - REACH, local.y + REACH};
        for (const char* eye : {"eye1", "eye2"}) {
            if (auto* e = findChild(eye)) {
                plat::Point at = e->localToGlobal({0, 0});
                e->setRotation(std::atan2(pointer->y - at.y, pointer->x - at.x) * 180.0 / M_PI);
            }
        }
    }
    // The last target is kept when the pointer leaves the range, so the drift goes on. A target 70
    // units away moves it 2 this frame.
    if (move_p) {
        setX(x() + (move_p->x - x()) / DRIFT_DIVISOR);
        setY(y() + (move_p->y - y()) / DRIFT_DIVISOR);
    }
    // Treats x as the centre: a width of 200 keeps it between 100 and 540.
    double w = width();
    if (x() - w / 2 < 0)
        setX(w / 2);
    else if (x() + w / 2 > STAGE_W)
        setX(STAGE_W - w / 2);
}
