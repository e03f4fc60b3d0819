#pragma once
// The book's replay dialog: offers to see a met phenomenon again at its place.
// Yes files the replay request; the answers are taken once the opening has
// played.
#include "game/data/KaikiMasta.h"
#include "game/frame/Base_pop.h"

#include <array>

class KaikiRegist_pop : public Base_pop {
public:
    KaikiRegist_pop();

    /** Opens on phenomenon kaiki, clearing any earlier request. */
    void _start(int kaiki);
    void play_loop() override;
    void _stop() override;
    void _remove() override;

    /** 1 after closing; read and reset by the book. */
    int endFlg = 0;
    int registKaikiNo() const { return m_registKaikiNo; }
    /** 1 opening, 2 open, 3 closing. */
    int stats() const { return statsFlg; }

private:
    void answer(int click);
    void removeTaps();
    void showEyes(bool on);

    int m_registKaikiNo = 0;
    int clickFlg = 0;
    int statsFlg = 0;
    bool sinsaCheck = false;
    int ad_startFlg = 0;
    KaikiMasta loadKaikiMasta;
    plat::MovieClip* _dialog;
    plat::DisplayObject* yes_btn;
    plat::DisplayObject* no_btn;
    plat::MovieClip* mapIcon;
    plat::DisplayObject* feed_waku;
    plat::DisplayObject* feed_550;
    std::array<plat::MovieClip*, 4> eyes;
};
