#pragma once
// The book's condition dialog: how a phenomenon not yet met can be met. One
// close button, which answers at once, also during the opening.
#include "game/frame/Base_pop.h"

#include <array>

class Joken_pop : public Base_pop {
public:
    Joken_pop();

    /** Opens on the condition of phenomenon kaiki. */
    void _start(int kaiki);
    void play_loop() override;
    void _stop() override;
    void _remove() override;

    /** 1 after the close tap. */
    int clickFlg = 0;
    int loadNo() const { return m_loadNo; }

private:
    void showEyes(bool on);

    /** 1 opening, 2 open. */
    int _step = 0;
    bool sinsaCheck = false;
    int ad_startFlg = 0;
    int m_loadNo = 0;
    plat::MovieClip* _dialog;
    plat::DisplayObject* close_btn;
    plat::DisplayObject* ad_feed;
    std::array<plat::MovieClip*, 3> eyes;
};
