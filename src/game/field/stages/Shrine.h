#pragma once
// Location 9, the shrine: the guardian dog, the bell and the rock. For now it plays the shared cycle only; the dog's effects and the bell's own cycle build on this class.
#include "game/field/stages/CycleStage.h"

class Shrine : public CycleStage {
public:
    Shrine() : CycleStage(StageTable::forLocation(9)) {}
};
