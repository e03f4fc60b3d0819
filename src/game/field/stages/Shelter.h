#pragma once
// Location 5, the air-raid shelter: the helmet, the candy tin and the bullets on the shared cycle.
#include "game/field/stages/CycleStage.h"

class Shelter : public CycleStage {
public:
    Shelter() : CycleStage(StageTable::forLocation(5)) {}
};
