#pragma once
// The material list shown right after an order was taken: the pictures of
// its materials with the well's line; a tap opens the order rectangle with
// the counts, and the list closes with it. The owner waits for startFlg to
// fall to 0.
#include "game/frame/Base_pop.h"
#include "platform/render/Bitmap.h" // whole type: the Refs below release their pictures

#include <array>

class Order_Rect_pop;

class List_pop : public Base_pop {
public:
    static constexpr int SLOTS = 3;
    static constexpr const char* LINE_ORDER_32 = "これを持ってきてくれないかな・・・？";
    static constexpr const char* LINE_DEFAULT = "これをあつめてくれば願いを叶えてあげるよ・・・・";

    List_pop();

    void _start();
    void play_loop() override;
    void _remove() override;
    void _stop() override;

    int step() const { return _step; }
    Order_Rect_pop* rect() const { return order_rect_pop; }
    /** The picture of slot 1..3 (its bitmap has no data when the slot has no material). */
    plat::Bitmap* picture(int slot) const { return m_pictures[static_cast<size_t>(slot)].get(); }

private:
    void onTap();

    Order_Rect_pop* order_rect_pop;
    std::array<plat::MovieClip*, SLOTS + 1> m_clips{};
    std::array<plat::Ref<plat::Bitmap>, SLOTS + 1> m_pictures{};
    int _step = 0;
    int clickFlg = 0;
};
