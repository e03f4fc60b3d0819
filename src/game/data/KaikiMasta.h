#pragma once
// One strange phenomenon, one line of the phenomenon table.
#include "game/frame/Utility.h"

#include <string>

/** Where a phenomenon happens. */
class PlaceCode {
public:
    static constexpr int ANYWHERE = 0;
    static constexpr int WELL = 98;
    static constexpr int MAP = 99;
    static constexpr int BAG = 100;
    /** 0, a location 1..10, 98, 99 or 100. */
    static bool isValid(int place) { return (place >= 0 && place <= 10) || place == WELL || place == MAP || place == BAG; }
};

class KaikiMasta {
public:
    KaikiMasta() = default;
    explicit KaikiMasta(const TextRow& row);

    int getNo() const { return m_no; }
    const std::string& getTitle() const { return m_title; }
    /** A PlaceCode. */
    int getHasseiAreaNo() const { return m_hasseiAreaNo; }
    const std::string& getDetail() const { return m_detail; }
    /** Total stage level needed (sum over the unlocked locations). */
    int getJokenTotalLv() const { return m_jokenTotalLv; }
    /** Stage level needed at its own location (a place outside 1..10 counts as level 0). */
    int getJokenAreaLv() const { return m_jokenAreaLv; }
    /** 1: in a location it happens only while the light is on. */
    int getLightReactFlg() const { return m_lightReactFlg; }
    /** Condition shown for a phenomenon not yet seen. */
    const std::string& getJokenString() const { return m_jokenString; }

private:
    int m_no = 0;
    std::string m_title;
    int m_hasseiAreaNo = 0;
    std::string m_detail;
    int m_jokenTotalLv = 0;
    int m_jokenAreaLv = 0;
    int m_lightReactFlg = 0;
    std::string m_jokenString;
};
