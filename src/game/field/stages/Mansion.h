#pragma once
// Location 4, the headman's house: the doll, the memo and the kimono cloth on the shared cycle (its phenomenon is the location scene's mask).
#include "game/field/stages/CycleStage.h"

class Mansion : public CycleStage {
public:
    Mansion() : CycleStage(StageTable::forLocation(4)) {}
};
