/*
 * Turns the story heading table into a list and serves single heading texts by story number. The
 * four getters share line() for the range check and fall back to one shared empty string.
 */
#include "game/data/MainStoryTitleMasta.h"

#include "game/data/MasterCells.h"

namespace {
// The getters return references, so the fallback must outlive the call; a static string does, a
// temporary would not.
const std::string& emptyText()
{
    static const std::string e;
    return e;
}
} // namespace

StoryData::StoryData(const TextRow& row)
    : m_no(MasterCells::cellInt(row, 1))
    , m_dates(MasterCells::cellText(row, 2))
    , m_youbi(MasterCells::cellText(row, 3))
    , m_times(MasterCells::cellText(row, 4))
    , m_title(MasterCells::cellText(row, 5))
{
}

MainStoryTitleMasta::MainStoryTitleMasta(const TextTable& table)
{
    for (size_t i = 1; i < table.size(); ++i) m_lines.emplace_back(table[i]);
}

const StoryData* MainStoryTitleMasta::line(int n) const
{
    // With 14 lines, story 14 reads index 13, while 0 and 15 give null.
    return n >= 1 && n <= lineCount() ? &m_lines[n - 1] : nullptr;
}

const std::string& MainStoryTitleMasta::getMainStoryTitle(int n) const { auto* l = line(n); return l ? l->getTitle() : emptyText(); }
const std::string& MainStoryTitleMasta::getMainStoryDates(int n) const { auto* l = line(n); return l ? l->getDates() : emptyText(); }
const std::string& MainStoryTitleMasta::getMainStoryYoubi(int n) const { auto* l = line(n); return l ? l->getYoubi() : emptyText(); }
const std::string& MainStoryTitleMasta::getMainStoryTimes(int n) const { auto* l = line(n); return l ? l->getTimes() : emptyText(); }
