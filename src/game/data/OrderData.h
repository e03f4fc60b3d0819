#pragma once
// One order (a wish the well offers), one line of the order table.
#include "game/frame/Utility.h"

#include <array>
#include <string>

class OrderData {
public:
    static constexpr int SLOTS = 3;

    explicit OrderData(const TextRow& row);

    int getNo() const { return m_no; }
    const std::string& getTitle() const { return m_title; }
    /** Column 3: read, never shown. */
    const std::string& getContent() const { return m_content; }
    /** Kinds of material wanted: the non-zero material ids among the three slots. */
    int getShuruiNum() const { return m_shuruiNum; }
    /** Material id of slot 1..3; 0 for a slot not in use or out of range. */
    int getSozaiIndex(int slot) const;
    /** Required count of slot 1..3; 0 for a slot not in use or out of range. */
    int getSozaiKosuu(int slot) const;
    /** Game clears needed before the order can be chosen. */
    int getUnlockGameClearCount() const { return m_unlockGameClearCount; }
    /** Order that must have been delivered in some playthrough first; 0 none. */
    int getMustHistoryStoryNo() const { return m_mustHistoryStoryNo; }
    int getHour() const { return m_hour; }
    int getMinute() const { return m_minute; }
    /** Diary clock in full-width digits, e.g. ０９：０５. */
    const std::string& getTimeString() const { return m_timeString; }
    /** Required count of the material in slots 1..kinds, 0 when it is not among them. */
    int checkNecessary(int material) const;
    /** The slot 1..kinds holding the material, 0 when none. */
    int checkContainOrderIndex(int material) const;

private:
    int m_no = 0;
    std::string m_title;
    std::string m_content;
    std::array<int, SLOTS + 1> m_sozai{};
    std::array<int, SLOTS + 1> m_kosuu{};
    int m_shuruiNum = 0;
    int m_unlockGameClearCount = 0;
    int m_mustHistoryStoryNo = 0;
    int m_hour = 0;
    int m_minute = 0;
    std::string m_timeString;
};
