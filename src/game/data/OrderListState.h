#pragma once
// What the three-slot order list shows for the open order, and the view that
// shows it (the MustItemList widget implements OrderListView).
#include <array>
#include <string>

struct OrderListSlot {
    /** Material icon shown at the small size; 0 shows nothing. */
    int material = 0;
    /** Enough in stock: the check mark shows, the counter hides. */
    bool checkmark = false;
    /** Still short: the counter shows stock / required. */
    bool counter = false;
    int stock = 0;
    int bunbo = 0;

    bool operator==(const OrderListSlot&) const = default;
};

struct OrderListState {
    std::string title;
    std::array<OrderListSlot, 4> slots{}; // slots 1..3; slot 0 unused
};

class OrderListView {
public:
    virtual ~OrderListView() = default;
    /** Slot 1..3. */
    virtual void setOrderSlot(int slot, const OrderListSlot& s) = 0;
    virtual void setOrderTitle(const std::string& title) = 0;
};
