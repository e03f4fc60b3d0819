#pragma once
// The first-find card: a material picked up for the first time, with its
// picture, name and description and a share button; the result card's twin.
#include "game/phenomena/ResultCard_pop.h"

class SozaiMC;

class FindItem_pop : public ResultCard_pop {
public:
    FindItem_pop();

    int itemNo = 0;
    std::string item_name, item_detail;

    /** Releases the picture first, then what the card holds. */
    void _remove() override;

protected:
    void fillTexts(int n, TextReplace& nameRp, plat::TextField& detail) override;
    std::string shareText() const override;

private:
    SozaiMC* m_sozaiMC;
};
