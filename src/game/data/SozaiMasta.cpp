/*
 * Fills one material from columns 1 to 5 of its table row, converting each through MasterCells.
 */
#include "game/data/SozaiMasta.h"

#include "game/data/MasterCells.h"

SozaiMasta::SozaiMasta(const TextRow& row)
    : m_no(MasterCells::cellInt(row, 1))
    , m_name(MasterCells::cellText(row, 2))
    , m_detail(MasterCells::cellText(row, 3))
    , m_fromArea(MasterCells::cellInt(row, 4))
    , m_coolSec(MasterCells::cellInt(row, 5))
{
}
