#pragma once
// Stage-level thresholds and level-up monologues of each location.
#include "game/frame/Utility.h"

#include <string>
#include <vector>

class AreaLvTable {
public:
    explicit AreaLvTable(const TextRow& row);
    int getNo() const { return m_no; }
    const std::string& getSerifu2() const { return m_serifu2; }
    const std::string& getSerifu3() const { return m_serifu3; }
    int getExp1() const { return m_exp1; }
    int getExp2() const { return m_exp2; }

private:
    int m_no = 0;
    std::string m_serifu2;
    std::string m_serifu3;
    int m_exp1 = 0;
    int m_exp2 = 0;
};

class LocationLvMasta {
public:
    LocationLvMasta() = default;
    explicit LocationLvMasta(const TextTable& table);

    /** Monologue of location 1..10 on reaching level 2 or 3; empty otherwise. */
    const std::string& getSerifu(int area, int nextLv) const;
    /** Collected total at which level 1 (or 2) rises; 0 for level 3 and outside the table. */
    int getMustExp(int area, int lv) const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }

private:
    const AreaLvTable* line(int area) const;
    std::vector<AreaLvTable> m_lines; // line a at index a - 1
};
