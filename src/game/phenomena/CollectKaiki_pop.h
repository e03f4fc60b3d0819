#pragma once
// The result card of a phenomenon, shown the first time it is collected: its
// title and description from the phenomenon table, and a share button.
#include "game/data/KaikiMasta.h"
#include "game/phenomena/ResultCard_pop.h"

class CollectKaiki_pop : public ResultCard_pop {
public:
    CollectKaiki_pop();

    static constexpr const char* kInitialName = "怪奇現象の名前";
    int playedKaikiNo = 0;
    std::string kaiki_name = kInitialName;

    void _remove() override;

protected:
    void fillTexts(int n, TextReplace& nameRp, plat::TextField& detail) override;
    std::string shareText() const override;

private:
    const KaikiMasta* loadMasta = nullptr;
};
