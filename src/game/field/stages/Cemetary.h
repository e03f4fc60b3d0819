#pragma once
// Location 8, the untended graves: the umbrella, the photograph and the
// pottery. For now it plays the shared cycle only; its will-o'-wisps build on
// this class and take the layer the location scene hands over.
#include "game/field/stages/CycleStage.h"

namespace plat {
class Container;
}

class Cemetary : public CycleStage {
public:
    Cemetary() : CycleStage(StageTable::forLocation(8)) {}
    /** The layer for the will-o'-wisps, owned by the location scene. */
    plat::Container* wispContainer = nullptr;
    /** The stage level as the location scene last set it (1..3). */
    int wispLv = 1;
    /** The level notice: 0 none, 1 pending, 2 enough wisps seen, 3 shown. */
    int notifyWispFlg = 0;
};
