#pragma once
// The orders offered at each story step.
#include "game/frame/Utility.h"

#include <vector>

class HasseiList {
public:
    explicit HasseiList(const TextRow& row);
    int getNo() const { return m_no; }
    const std::vector<int>& getOrders() const { return m_orders; }

private:
    int m_no = 0;
    std::vector<int> m_orders;
};

class StoryOrderMasta {
public:
    StoryOrderMasta() = default;
    explicit StoryOrderMasta(const TextTable& table);

    /** Order ids of step 1..lineCount(); empty outside that range. */
    const std::vector<int>& getHasseiOrder(int step) const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }

private:
    std::vector<HasseiList> m_lines; // line s at index s - 1
};
