/*
 * Builds one order from its row and answers what it needs of a material. The constructor fills
 * slots 1 to 3, counts the kinds and prepares the clock text once; the lookups then search only
 * the counted slots.
 */
#include "game/data/OrderData.h"

#include "game/data/MasterCells.h"

namespace {

std::string twoDigits(int v)
{
    std::string s = std::to_string(v);
    return v >= 0 && v < 10 ? "0" + s : s;
}

} // namespace

OrderData::OrderData(const TextRow& row)
    : m_no(MasterCells::cellInt(row, 1))
    , m_title(MasterCells::cellText(row, 2))
    , m_content(MasterCells::cellText(row, 3))
    , m_unlockGameClearCount(MasterCells::cellInt(row, 10))
    , m_mustHistoryStoryNo(MasterCells::cellInt(row, 11))
    , m_hour(MasterCells::cellInt(row, 12))
    , m_minute(MasterCells::cellInt(row, 13))
{
    for (int s = 1; s <= SLOTS; ++s) {
        // Slot 1 reads columns 4 and 5, slot 3 columns 8 and 9. Index 0 of both arrays stays 0 and
        // unused.
        m_sozai[s] = MasterCells::cellInt(row, 2 + 2 * s);
        m_kosuu[s] = MasterCells::cellInt(row, 3 + 2 * s);
        if (m_sozai[s] != 0) ++m_shuruiNum;
    }
    m_timeString = MyUtil::Han2Zen(twoDigits(m_hour) + "\xEF\xBC\x9A" + twoDigits(m_minute)); // full-width colon
}

int OrderData::getSozaiIndex(int slot) const { return slot >= 1 && slot <= SLOTS ? m_sozai[slot] : 0; }
int OrderData::getSozaiKosuu(int slot) const { return slot >= 1 && slot <= SLOTS ? m_kosuu[slot] : 0; }

int OrderData::checkNecessary(int material) const
{
    int slot = checkContainOrderIndex(material);
    return slot ? m_kosuu[slot] : 0;
}

int OrderData::checkContainOrderIndex(int material) const
{
    // Stopping at the number of kinds relies on filled slots coming first. It also keeps material
    // 0 from matching an unused slot.
    for (int s = 1; s <= m_shuruiNum; ++s)
        if (m_sozai[s] == material) return s;
    return 0;
}
