/*
 * Looks up the orders listed for a story step, taken by line position after skipping table row 0.
 */
#include "game/data/StoryOrderMasta.h"

#include "game/data/MasterCells.h"

HasseiList::HasseiList(const TextRow& row)
    : m_no(MasterCells::cellInt(row, 1))
    , m_orders(MasterCells::cellInts(row, 2))
{
}

StoryOrderMasta::StoryOrderMasta(const TextTable& table)
{
    for (size_t i = 1; i < table.size(); ++i) m_lines.emplace_back(table[i]);
}

const std::vector<int>& StoryOrderMasta::getHasseiOrder(int step) const
{
    // Static because a reference is returned and must outlive the call.
    static const std::vector<int> none;
    if (step < 1 || step > lineCount()) return none;
    return m_lines[step - 1].getOrders();
}
