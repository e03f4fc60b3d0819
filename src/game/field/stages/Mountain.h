#pragma once
// Location 6, the mountain path: the leaves, the bicycle and the
// forget-me-nots. For now it plays the shared cycle only; its crows build on
// this class (the location scene already sets the crow fields at level 3).
#include "game/field/stages/CycleStage.h"

class Mountain : public CycleStage {
public:
    Mountain() : CycleStage(StageTable::forLocation(6)) {}
    /** 0 no crows; 1 crows fly; 2 level-3 notice pending; 3 crow held, notice due; 4 notice shown. */
    int crowFlg = 0;
    /** Steps to wait before the next flight. */
    int crow_span = 0;
};
