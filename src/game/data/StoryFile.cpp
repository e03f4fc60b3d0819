/*
 * Turns a script table into rows and reads them through a cursor that only getNext advances.
 */
#include "game/data/StoryFile.h"

#include "platform/core/Error.h"

StoryFile::StoryFile(const TextTable& rows, std::string name) : m_name(std::move(name))
{
    // Table row 0 is skipped, so row n lies at index n - 1.
    for (size_t i = 1; i < rows.size(); ++i) m_rows.emplace_back(rows[i]);
}

const StoryFileData& StoryFile::getNext()
{
    if (!hasNext()) throw plat::DeveloperError("★ERROR:" + m_name + "の最後の行より先を読もうとした");
    return m_rows[m_position++];
}

int StoryFile::getNextStringLength() const
{
    // Looks ahead without moving the cursor.
    return hasNext() ? m_rows[m_position].getTalkLength() : 0;
}

const StoryFileData& StoryFile::getRow(int n) const
{
    if (n < 1 || n > length()) throw plat::DeveloperError("★ERROR:" + m_name + "に" + std::to_string(n) + "行目は無い");
    return m_rows[n - 1];
}
