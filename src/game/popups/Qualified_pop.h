#pragma once
// The hand-over: the open order's materials wait at the foot of the screen and
// the player drags each one up into the well. An icon pushed above the line
// y = 600 falls into the well; once every material of the order has fallen,
// the hand-over closes (the owner waits for startFlg to fall to 0).
//
// An icon that a press has taken stays under the finger until the release,
// however fast the finger moves: the tap layer's move events come only while
// the pointer is over the icon, so a flick would leave it behind.
#include "game/frame/Base_pop.h"
#include "platform/tween/TweenManager.h"

#include <array>

class SozaiMC;

class Qualified_pop : public Base_pop {
public:
    static constexpr int ICONS = 3;
    /** An icon above this line (in the pop-up's coordinates) is delivered. */
    static constexpr double DELIVERY_LINE_Y = 600;

    Qualified_pop();

    void _start();
    void play_loop() override;
    void _stop() override;
    void _remove() override;

    SozaiMC* icon(int i) const { return m_icons[static_cast<size_t>(i)]; }
    plat::Point home(int i) const { return m_home[static_cast<size_t>(i)]; }
    bool delivered(int i) const { return m_delivered[static_cast<size_t>(i)]; }
    /** The icon a press has taken and that follows the finger, 0 none. */
    int held() const { return m_held; }

    /** Flights finished in this opening. */
    int tween_cnt = 0;
    /** 1 once any icon was dragged; never cleared. */
    int moveFlg = 0;

private:
    void onMove(int slot, plat::Point stagePoint);
    void onPress(int slot, plat::Point stagePoint);
    /** Keeps the held icon under the pointer; lets it go once the finger is up. */
    void followHeld();
    void deliver(int slot);
    void removeListeners();
    void stopFlights();

    plat::MovieClip* midashiMC;
    std::array<SozaiMC*, ICONS + 1> m_icons{};
    std::array<plat::Point, ICONS + 1> m_home{};
    std::array<bool, ICONS + 1> m_delivered{};
    std::array<plat::TweenHandle, ICONS + 1> m_flights{};
    /** Flights that close the hand-over: the open order's kinds of material. */
    int m_kinds = 0;
    /** The icon a press has taken (0 none) and where the pointer was when it was last followed. */
    int m_held = 0;
    plat::Point m_heldPointer{};
};
