#pragma once
// The wish choice: the three orders the well offers at the current story
// step, each open or locked; the chosen one's wish talk plays inside it. A
// child of the talk box, which reads decide_nayamiNo once the choice has
// closed.
#include "game/frame/Base_pop.h"

#include <array>

class Order_Talk_pop;

class Wish_pop : public Base_pop {
public:
    static constexpr int CHOICES = 3;

    Wish_pop();

    void _start();
    void play_loop() override;
    void _stop() override;

    /** Written when the choice closes: the chosen order, or -1 when cancelled; 0 while open. */
    int decide_nayamiNo = 0;

    int state() const { return statsFlg; }
    /** Order shown in choice 1..3 (0: no order, the choice is hidden). */
    int shownOrder(int choice) const { return view_orderList[static_cast<size_t>(choice)]; }
    /** Choice 1..3 can be taken. */
    bool isOpen(int choice) const { return jokenList[static_cast<size_t>(choice)] == 1; }
    Order_Talk_pop* talk() const { return order_talk_pop; }

private:
    void fillChoices();
    void onChoice(int choice);
    void onCancel();

    plat::MovieClip* _dialogs;
    Order_Talk_pop* order_talk_pop;
    std::array<plat::MovieClip*, CHOICES + 1> m_choices{};
    int chooseNo = 0;
    int statsFlg = 0;
    int story_step = 0;
    std::array<int, CHOICES + 1> view_orderList{};
    std::array<int, CHOICES + 1> jokenList{};
};
