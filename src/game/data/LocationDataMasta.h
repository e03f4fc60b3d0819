#pragma once
// One location, one line of the location table.
#include "game/frame/Utility.h"

#include <string>
#include <vector>

class LocationDataMasta {
public:
    LocationDataMasta() = default;
    explicit LocationDataMasta(const TextRow& row);

    int getNo() const { return m_no; }
    const std::string& getAreaName() const { return m_areaName; }
    const std::string& getDetails() const { return m_details; }
    /** Ids of the materials found there. */
    const std::vector<int>& getPopList() const { return m_popList; }
    bool checkContainPopList(int material) const;

private:
    int m_no = 0;
    std::string m_areaName;
    std::string m_details;
    std::vector<int> m_popList;
};
