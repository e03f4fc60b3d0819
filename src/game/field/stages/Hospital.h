#pragma once
// Location 3, the clinic: the chart, the medicine shelf and the white coat on the shared cycle, and the phenomenon clip `babySignMC`.
#include "game/field/stages/CycleStage.h"

class Hospital : public CycleStage {
public:
    Hospital() : CycleStage(StageTable::forLocation(3)) {}
};
