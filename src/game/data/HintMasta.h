#pragma once
// The villagers' hints, one per location.
#include "game/frame/Utility.h"

#include <string>
#include <vector>

class HintData {
public:
    explicit HintData(const TextRow& row);
    int getNo() const { return m_no; }
    const std::string& getCharName() const { return m_charName; }
    const std::string& getHintString() const { return m_hintString; }

private:
    int m_no = 0;
    std::string m_charName;
    std::string m_hintString;
};

class HintMasta {
public:
    HintMasta() = default;
    explicit HintMasta(const TextTable& table);

    // The area is clamped to 1..lineCount(); an empty table reads the empty text.
    const std::string& getHintString(int area) const;
    const std::string& getCharName(int area) const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }

private:
    const HintData* line(int area) const;
    std::vector<HintData> m_lines; // line a at index a - 1
};
