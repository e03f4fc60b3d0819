#pragma once
// Location 7, the execution ground: the seed, the iron and the blood stone. For now it plays the shared cycle only; its flower builds on this class.
#include "game/field/stages/CycleStage.h"

class Execution : public CycleStage {
public:
    Execution() : CycleStage(StageTable::forLocation(7)) {}
};
