#pragma once
// Location 7, the execution ground: the seed, the iron and the blood stone.
// A white flower `_flower` blooms beside the seed at its first damage, stays
// while the seed stands and vanishes when it breaks. No phenomenon is hosted.
#include "game/field/stages/CycleStage.h"

class Execution : public CycleStage {
public:
    Execution();
    plat::MovieClip* flower() const { return _flower; }

protected:
    void onDamageFrame(int slot, int frame) override;
    void onCooling(int slot) override;
    void onWaitEnd(int slot) override;

private:
    static constexpr int SEED = 1;
    /** The damage frame the seed shows when the flower blooms. */
    static constexpr int BLOOM_FRAME = 2;
    plat::MovieClip* _flower;
};
