#pragma once
// Location 10, the old tunnel: the plate, the bone and the socks on the shared cycle.
#include "game/field/stages/CycleStage.h"

class Tunnel : public CycleStage {
public:
    Tunnel() : CycleStage(StageTable::forLocation(10)) {}
};
