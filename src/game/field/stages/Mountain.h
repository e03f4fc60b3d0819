#pragma once
// Location 6, the mountain path: the leaves, the bicycle and the
// forget-me-nots. At level 3 a crow crosses the sky at random spans; the first
// flight after the rise is held in mid-air while the level notice shows. The
// jizō is the phenomenon clip.
#include "game/field/stages/CycleStage.h"

class Mountain : public CycleStage {
public:
    /** The frame at which the announced flight is held. */
    static constexpr int HOLD_FRAME = 80;
    static constexpr int STEPS_PER_SECOND = 24;

    Mountain();
    void toViewKaikiMcForTap() override;

    /** 0 no crows; 1 crows fly; 2 level-3 notice pending; 3 crow held, notice due; 4 notice shown. */
    int crowFlg = 0;
    /** Steps to wait before the next flight. */
    int crow_span = 0;

    plat::MovieClip* crow() const { return crowMC; }
    int crowCount() const { return crow_cnt; }

protected:
    void afterCycles() override;
    bool ownBusy() const override;

private:
    void crow_loop();
    bool lightOn() const;

    plat::MovieClip* crowMC;
    int crow_cnt = 0;
};
