/*
 * Keeps one line per location with two monologues and two thresholds, and answers lookups by
 * location number. Both lookups go through line(), whose null result they turn into empty text or
 * 0.
 */
#include "game/data/LocationLvMasta.h"

#include "game/data/MasterCells.h"

AreaLvTable::AreaLvTable(const TextRow& row)
    : m_no(MasterCells::cellInt(row, 1))
    , m_serifu2(MasterCells::cellText(row, 3))
    , m_serifu3(MasterCells::cellText(row, 4))
    , m_exp1(MasterCells::cellInt(row, 5))
    , m_exp2(MasterCells::cellInt(row, 6))
{
}

LocationLvMasta::LocationLvMasta(const TextTable& table)
{
    for (size_t i = 1; i < table.size(); ++i) m_lines.emplace_back(table[i]);
}

const AreaLvTable* LocationLvMasta::line(int area) const
{
    return area >= 1 && area <= lineCount() ? &m_lines[area - 1] : nullptr;
}

const std::string& LocationLvMasta::getSerifu(int area, int nextLv) const
{
    static const std::string none;
    const AreaLvTable* l = line(area);
    if (!l) return none;
    if (nextLv == 2) return l->getSerifu2();
    if (nextLv == 3) return l->getSerifu3();
    return none;
}

int LocationLvMasta::getMustExp(int area, int lv) const
{
    const AreaLvTable* l = line(area);
    if (!l) return 0;
    if (lv == 1) return l->getExp1();
    if (lv == 2) return l->getExp2();
    return 0;
}
