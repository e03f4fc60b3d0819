/*
 * Turns one slot's data into the picture, check mark and counter of that slot; slots count from 1,
 * so array index 0 stays null and slot() screens each number before setOrderSlot touches anything.
 */
#include "game/scenes/MustItemList.h"

#include "game/scenes/OrderListContainer.h"
#include "platform/text/TextField.h"

MustItemList::MustItemList() : m_title(child<plat::TextField>("title_txt"))
{
    for (int i = 1; i <= SLOTS; ++i) m_slots[i] = child<OrderListContainer>("sozaiMC" + std::to_string(i));
    stop();
}

OrderListContainer* MustItemList::slot(int i) const
{
    return i >= 1 && i <= SLOTS ? m_slots[i] : nullptr;
}

void MustItemList::setOrderSlot(int i, const OrderListSlot& s)
{
    OrderListContainer* c = slot(i);
    if (!c) return;
    c->setDataIndex(s.material, true);
    c->checkmark()->setVisible(s.checkmark);
    // With no counter, the hidden field keeps its previous digits.
    if (s.counter) c->setStockAndBunbo(s.stock, s.bunbo);
    c->numMC()->setVisible(s.counter);
}

void MustItemList::setOrderTitle(const std::string& title)
{
    m_title->setText(title);
}

void MustItemList::_remove()
{
    for (int i = 1; i <= SLOTS; ++i) m_slots[i]->_remove();
}
