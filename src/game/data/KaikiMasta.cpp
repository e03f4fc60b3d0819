/*
 * Fills one phenomenon record from a row of its table.
 */
#include "game/data/KaikiMasta.h"

#include "game/data/MasterCells.h"

// Cells 1 to 8 are read in member order and cell 0 is ignored.
KaikiMasta::KaikiMasta(const TextRow& row)
    : m_no(MasterCells::cellInt(row, 1))
    , m_title(MasterCells::cellText(row, 2))
    , m_hasseiAreaNo(MasterCells::cellInt(row, 3))
    , m_detail(MasterCells::cellText(row, 4))
    , m_jokenTotalLv(MasterCells::cellInt(row, 5))
    , m_jokenAreaLv(MasterCells::cellInt(row, 6))
    , m_lightReactFlg(MasterCells::cellInt(row, 7))
    , m_jokenString(MasterCells::cellText(row, 8))
{
}
