/*
 * Loads one unlock rule per table row and tests it against the delivered orders. Rules are looked
 * up by position, not by their stored number.
 */
#include "game/data/UnlockMasta.h"

#include "game/data/MasterCells.h"

#include <algorithm>

OneUnlockMasta::OneUnlockMasta(const TextRow& row)
    : m_no(MasterCells::cellInt(row, 1))
    , m_type(MasterCells::cellText(row, 2))
    , m_orders(MasterCells::cellInts(row, 3))
{
}

UnlockMasta::UnlockMasta(const TextTable& table)
{
    // Row 0 is skipped, so row a lands at index a - 1.
    for (size_t i = 1; i < table.size(); ++i) m_lines.emplace_back(table[i]);
}

const OneUnlockMasta* UnlockMasta::getLine(int area) const
{
    if (area < 1 || area > lineCount()) return nullptr;
    return &m_lines[area - 1];
}

bool UnlockMasta::checkUnlock(int area, const std::vector<int>& delivered) const
{
    if (area == 1) return true;
    const OneUnlockMasta* rule = getLine(area);
    // all_of over an empty list is true, so a rule without orders must be refused here or it would
    // open its location.
    if (!rule || rule->getOrders().empty()) return false;
    auto wasDelivered = [&](int order) {
        return std::any_of(delivered.begin(), delivered.end(), [&](int d) { return d != 0 && d == order; });
    };
    const std::vector<int>& orders = rule->getOrders();
    if (rule->getType() == "OR") return std::any_of(orders.begin(), orders.end(), wasDelivered);
    return std::all_of(orders.begin(), orders.end(), wasDelivered);
}
