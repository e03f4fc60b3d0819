/*
 * Parses one script row into typed fields, counting its characters and correcting the text speed
 * once, at construction.
 */
#include "game/data/StoryFileData.h"

#include "game/data/MasterCells.h"

#include <cmath>

namespace {

// Counts the UTF-8 bytes that do not continue a character: "あa" has four bytes, two of them
// continuation bytes, so the result is 2.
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
    // Keeps the divisor in getFramesPerChar above zero; 0.1 gives 1 / 0.1 = 10 there.
    if (m_textSpeed <= 0) m_textSpeed = 0.1;
}

int StoryFileData::getFramesPerChar() const
{
    // Read as the typewriter reads a count: a speed too small for an int frame count is 1 frame.
    return MyUtil::framesPerChar(std::floor(1.0 / m_textSpeed));
}
