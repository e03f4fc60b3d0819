#pragma once
// The monologue: one line of the player character over the location, closed
// by a tap once it has come in, then faded out over about twelve frames.
#include "game/frame/Base_pop.h"

#include <string>

class Dokuhaku_pop : public Base_pop {
public:
    static constexpr int OPEN_STOP_FRAME = 14;
    static constexpr double FADE_STEP = 1.0 / 12;

    Dokuhaku_pop();

    void _start(const std::string& txt);
    void play_loop() override;
    void _stop() override;
    void _remove() override;

    /** 1 opening, 2 waiting for the tap, 3 fading. */
    int statsFlg = 0;
    const std::string& line() const { return m_line; }

private:
    void onTap();

    int clickFlg = 0;
    std::string m_line;
};
