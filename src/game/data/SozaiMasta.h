#pragma once
// One material, one line of the material table.
#include "game/frame/Utility.h"

#include <string>

class SozaiMasta {
public:
    SozaiMasta() = default;
    explicit SozaiMasta(const TextRow& row);

    /** Column 1; read for the content checks only, lookups go by line position. */
    int getNo() const { return m_no; }
    const std::string& getName() const { return m_name; }
    const std::string& getDetail() const { return m_detail; }
    /** Home location 1..10. */
    int getFromArea() const { return m_fromArea; }
    /** Whole seconds a broken field object yielding this material stays broken. */
    int getCoolSec() const { return m_coolSec; }

private:
    int m_no = 0;
    std::string m_name;
    std::string m_detail;
    int m_fromArea = 0;
    int m_coolSec = 0;
};
