/*
 * Reads one location from its row: number in slot 1, texts in 2 and 3, and each cell from slot 4
 * on as a material id.
 */
#include "game/data/LocationDataMasta.h"

#include "game/data/MasterCells.h"

#include <algorithm>

LocationDataMasta::LocationDataMasta(const TextRow& row)
    : m_no(MasterCells::cellInt(row, 1))
    , m_areaName(MasterCells::cellText(row, 2))
    , m_details(MasterCells::cellText(row, 3))
    , m_popList(MasterCells::cellInts(row, 4))
{
}

bool LocationDataMasta::checkContainPopList(int material) const
{
    return std::find(m_popList.begin(), m_popList.end(), material) != m_popList.end();
}
