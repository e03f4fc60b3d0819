#include "game/data/StoryFileData.h"

#include "game/data/MasterCells.h"

#include <algorithm>
#include <cmath>

namespace {

int codePoints(const std::string& s)
{
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

StoryFileData::StoryFileData(const TextRow& row)
    : m_arrayIndex(MasterCells::cellInt(row, 1))
    , m_char(MasterCells::cellText(row, 2))
    , m_talkString(MasterCells::cellText(row, 3))
    , m_useBackGroundNo(MasterCells::cellInt(row, 4))
    , m_frameNo(MasterCells::cellInt(row, 5))
    , m_bgmID(MasterCells::cellText(row, 6))
    , m_blackAlpha(MasterCells::cellReal(row, 7))
    , m_waitSec(MasterCells::cellReal(row, 8))
    , m_zoom(MasterCells::cellReal(row, 9))
    , m_vibrate(MasterCells::cellReal(row, 10))
    , m_textSpeed(MasterCells::cellReal(row, 11))
    , m_soundEffect(row.size() > 12 ? row[12] : std::string(NO_SOUND))
    , m_talkLength(codePoints(m_talkString))
{
    (void)m_zoom;
    if (m_textSpeed <= 0) m_textSpeed = 0.1;
}

int StoryFileData::getFramesPerChar() const
{
    // A speed so small that its frame count has no int (or no finite value)
    // reads as 1 frame, as the typewriter reads such a count.
    double frames = std::floor(1.0 / m_textSpeed);
    if (!std::isfinite(frames) || frames >= 1e6)
        return 1;
    return std::max(1, static_cast<int>(frames));
}
