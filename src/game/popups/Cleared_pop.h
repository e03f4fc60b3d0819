#pragma once
// The congratulation card of the title after the first and the second game
// clear. Closing it records which card was shown and saves. The owner waits
// for startFlg to fall to 0.
#include "game/frame/Base_pop.h"
#include "game/frame/DummySprite.h"

class Cleared_pop : public Base_pop {
public:
    static constexpr const char* SAVE_LABEL = "セーブ::クリアおめでとうポップを表示した";

    Cleared_pop();

    /** Card 1 for viewFrame 1, card 2 for any other value. */
    void _start(int viewFrame);
    void play_loop() override;
    void _remove() override;
    void _stop() override;

    int closeFlg = 0;
    int shownCard() const { return clear_cnt; }

private:
    void onClose();

    plat::DisplayObject* close_btn;
    plat::Ref<DummySprite> m_blocker;
    int clear_cnt = 1;
};
