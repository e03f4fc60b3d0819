#pragma once
// The order rectangle: each material of the open order with its required
// count, beside a rectangle ad. Opened by the material list only.
#include "game/frame/Base_pop.h"
#include "game/frame/TextReplace.h"

#include <array>
#include <memory>

class SozaiMC;

class Order_Rect_pop : public Base_pop {
public:
    static constexpr int SLOTS = 3;
    // Positions without ads.
    static constexpr double SLOT_Y = 329.4;
    static constexpr double HEADING_Y = 133.9;

    Order_Rect_pop();
    ~Order_Rect_pop() override;

    void _start();
    void play_loop() override;
    void _remove() override;
    void _stop() override;

    int step() const { return _step; }
    plat::MovieClip* slot(int k) const { return m_slots[static_cast<size_t>(k)]; }
    SozaiMC* icon(int k) const { return m_icons[static_cast<size_t>(k)]; }

private:
    void fill();
    void onClose();

    plat::MovieClip* _dialog;
    plat::DisplayObject* _waku;
    plat::DisplayObject* close_btn;
    plat::DisplayObject* rect_420;
    plat::DisplayObject* midashiMC;
    std::array<plat::MovieClip*, SLOTS + 1> m_slots{};
    std::array<SozaiMC*, SLOTS + 1> m_icons{};
    std::array<std::unique_ptr<TextReplace>, SLOTS + 1> m_counts;
    std::array<double, SLOTS + 1> m_slotY{};
    double m_headingY = 0;
    int _step = 0;
    int closeFlg = 0;
    bool sinsaCheck = false;
    int ad_startFlg = 0;
};
