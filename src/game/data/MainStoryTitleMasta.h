#pragma once
// Headings of the main stories: 1..11 one per story step, 12..14 the endings.
#include "game/frame/Utility.h"

#include <string>
#include <vector>

class StoryData {
public:
    explicit StoryData(const TextRow& row);
    int getNo() const { return m_no; }
    const std::string& getDates() const { return m_dates; }
    const std::string& getYoubi() const { return m_youbi; }
    const std::string& getTimes() const { return m_times; }
    const std::string& getTitle() const { return m_title; }

private:
    int m_no = 0;
    std::string m_dates;
    std::string m_youbi;
    std::string m_times;
    std::string m_title;
};

class MainStoryTitleMasta {
public:
    MainStoryTitleMasta() = default;
    explicit MainStoryTitleMasta(const TextTable& table);

    // Main story 1..14; a story without a line reads as the empty text.
    const std::string& getMainStoryTitle(int n) const;
    const std::string& getMainStoryDates(int n) const;
    const std::string& getMainStoryYoubi(int n) const;
    const std::string& getMainStoryTimes(int n) const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }

private:
    const StoryData* line(int n) const;
    std::vector<StoryData> m_lines; // line n at index n - 1
};
