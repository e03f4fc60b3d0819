#pragma once
// Location 2, the branch school: the desk, the shelf and the clock. For now it plays the shared cycle only; its ghost builds on this class.
#include "game/field/stages/CycleStage.h"

class School : public CycleStage {
public:
    School() : CycleStage(StageTable::forLocation(2)) {}
};
