#pragma once
// The order list at the top of the well, map and location scenes: the open
// order's title and its three slots `sozaiMC1`..`sozaiMC3`. It has no rules of
// its own: reload_listMC of Pro decides what each slot shows and tells it
// through OrderListView.
#include "game/data/OrderListState.h"
#include "platform/display/MovieClip.h"

#include <array>

class OrderListContainer;
namespace plat {
class TextField;
}

class MustItemList : public plat::MovieClip, public OrderListView {
public:
    static constexpr int SLOTS = 3;

    MustItemList();

    /**
     * Slot 1..3: empty (material 0: no picture, counter and mark hidden),
     * short (header-size picture and the counter) or complete (picture and
     * the check mark). Other slot numbers are ignored.
     */
    void setOrderSlot(int slot, const OrderListSlot& s) override;
    void setOrderTitle(const std::string& title) override;

    /** Slot 1..3; null for any other number. */
    OrderListContainer* slot(int i) const;
    plat::TextField* title_txt() const { return m_title; }
    /** Releases the three icons (the scene's _delete). */
    void _remove();

private:
    std::array<OrderListContainer*, SLOTS + 1> m_slots{}; // editor children, slot 0 unused
    plat::TextField* m_title;
};
