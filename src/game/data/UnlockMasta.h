#pragma once
// The rule that unlocks each location.
#include "game/frame/Utility.h"

#include <string>
#include <vector>

class OneUnlockMasta {
public:
    explicit OneUnlockMasta(const TextRow& row);
    int getNo() const { return m_no; }
    /** "OR": any listed order; any other text: all listed orders. */
    const std::string& getType() const { return m_type; }
    const std::vector<int>& getOrders() const { return m_orders; }

private:
    int m_no = 0;
    std::string m_type;
    std::vector<int> m_orders;
};

class UnlockMasta {
public:
    UnlockMasta() = default;
    explicit UnlockMasta(const TextTable& table);

    /**
     * Whether the rule of location 1..10 holds for the delivered orders (empty
     * entries, 0, are skipped). Location 1 is always open; a location without
     * a line gives false.
     */
    bool checkUnlock(int area, const std::vector<int>& delivered) const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    const OneUnlockMasta* getLine(int area) const;

private:
    std::vector<OneUnlockMasta> m_lines; // line a at index a - 1
};
