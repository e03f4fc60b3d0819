#pragma once
// Location 2, the branch school: the desk, the shelf and the clock. The ghost
// `ghostMC` is run by the stage itself: it appears writing on the board,
// answers a tap on its `_in` from its second label on, leaves laughing from
// "closeFrame" and reports the end through viewGhostFlg. It never makes the
// stage busy, so the objects still take taps while it shows.
#include "game/field/stages/CycleStage.h"

class School : public CycleStage {
public:
    School();
    void toViewKaikiMcForTap() override;
    void _tapKaikiMC(MyEvent& e) override;

    /** 0 idle; 1 appearing; 2 waiting for a tap; 3 leaving; 4 gone (the phenomenon player sets 0 again). */
    int viewGhostFlg = 0;

protected:
    void afterCycles() override;

private:
    /** The first frame from which the ghost answers taps: its second label's. */
    int answerFrame() const;
};
