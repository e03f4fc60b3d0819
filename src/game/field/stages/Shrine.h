#pragma once
// Location 9, the shrine (also the stage of any location number outside
// 1..10): the guardian dog, the bell and the rock. The dog's damage frames are
// the frames of the clip its tap plays, and each tap shows one of its two dust
// clips in turn at the finger; the bell has no damage frames and a cycle of
// its own that ends in its break clip instead of a fade-out. The ghost of the
// girl is the phenomenon clip.
#include "game/field/stages/CycleStage.h"

class Shrine : public CycleStage {
public:
    Shrine();
    void toViewKaikiMcForTap() override;

    /** Which of the dog's effect clips was used last (0 none yet, 1 or 2). */
    int lastDogEffect() const { return koma_tap_mc_itr; }
    plat::MovieClip* dogEffect(int k) const { return k == 1 ? inu_tapMC1 : inu_tapMC2; }
    plat::MovieClip* bellBreak() const { return bell_brokeMC; }

protected:
    void onTapTaken(int slot, MyEvent& e) override;
    void stepSlot(int slot) override;

private:
    static constexpr int DOG = 1;
    static constexpr int BELL = 2;
    /** The field's origin on the screen: effect clips are placed in field coordinates. */
    static constexpr double FIELD_X = 320, FIELD_Y = 480;
    void stepBell();

    plat::MovieClip* inu_tapMC1;
    plat::MovieClip* inu_tapMC2;
    plat::MovieClip* bell_brokeMC;
    int koma_tap_mc_itr = 0;
};
