#pragma once
// The area-unlock card of the well, once for each newly unlocked location: a
// name card, then after a tap a panel with the location's map icon, details
// and a rectangle ad.
#include "game/frame/Base_pop.h"
#include "game/frame/TextReplace.h"

#include <memory>

class Unlock_pop : public Base_pop {
public:
    // Positions without ads.
    static constexpr double HEADING_Y = 228.7;
    static constexpr double PANEL_Y = 325.7;

    Unlock_pop();
    ~Unlock_pop() override;

    void _start(int areaNo);
    void play_loop() override;
    void _remove() override;
    void _stop() override;

    /** 1 once the card closed; the well resets it. */
    int endFlg = 0;

    int state() const { return statsFlg; }
    int areaNo() const { return unlockAreaNo; }

private:
    void onCardTap();
    void onClose();

    plat::MovieClip* _dialog;
    plat::DisplayObject* midashiMC;
    plat::DisplayObject* innerPanel;
    plat::DisplayObject* _waku;
    plat::DisplayObject* close_btn;
    std::unique_ptr<TextReplace> m_name;
    double m_headingY = 0, m_panelY = 0;
    int unlockAreaNo = 0;
    int statsFlg = 0;
    int clickFlg = 0;
    bool sinsaCheck = false;
    int ad_startFlg = 0;
};
