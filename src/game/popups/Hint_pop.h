#pragma once
// The villager's hint: the name of the villager met at a location and what
// they say about it, closed by a tap on the card once it has come in; a share
// button sends the words with the share picture at any time.
//
// Art: an own timeline that stops on frame 8; _dialog holding the card _in
// (name_txt, hint_txt) and the share button tw_btn.
#include "game/frame/Base_pop.h"

#include <string>

class Hint_pop : public Base_pop {
public:
    static constexpr int OPEN_STOP_FRAME = 8;

    Hint_pop();

    /** Opens on the hint of location areaNo. */
    void _start(int areaNo);
    void play_loop() override;
    void _stop() override;
    void _remove() override;

    /** What the share button sends: the villager's name, ":" and the hint. */
    std::string shareText() const { return m_charName + ":" + m_hint; }

    /** 1 opening, 2 open. */
    int statsFlg = 0;
    int areaNo() const { return m_areaNo; }

private:
    void onCard();
    void onShare();
    void removeTaps();

    plat::Container* m_card;
    plat::Container* m_twBtn;
    int clickFlg = 0;
    int m_areaNo = 0;
    std::string m_charName, m_hint;
};
