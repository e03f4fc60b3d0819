/*
 * Builds hint records from table rows and finds them by area through one shared lookup.
 */
#include "game/data/HintMasta.h"

#include "game/data/MasterCells.h"

#include <algorithm>

HintData::HintData(const TextRow& row)
    : m_no(MasterCells::cellInt(row, 1))
    , m_charName(MasterCells::cellText(row, 3))
    , m_hintString(MasterCells::cellText(row, 4))
{
}

HintMasta::HintMasta(const TextTable& table)
{
    // Row 0 is skipped, so table row 1 answers for area 1.
    for (size_t i = 1; i < table.size(); ++i) m_lines.emplace_back(table[i]);
}

const HintData* HintMasta::line(int area) const
{
    // Without lines the clamp below would get bounds 1..0, which is undefined behaviour.
    if (m_lines.empty()) return nullptr;
    return &m_lines[std::clamp(area, 1, lineCount()) - 1];
}

const std::string& HintMasta::getHintString(int area) const
{
    // Static, so the returned reference outlives the call.
    static const std::string none;
    const HintData* l = line(area);
    return l ? l->getHintString() : none;
}

const std::string& HintMasta::getCharName(int area) const
{
    static const std::string none;
    const HintData* l = line(area);
    return l ? l->getCharName() : none;
}
