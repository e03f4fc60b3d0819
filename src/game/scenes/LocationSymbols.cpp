/*
 * Registers the scene and mask classes under their symbol names, then passes the same library on
 * for the stage classes.
 */
#include "game/scenes/LocationSymbols.h"

#include "game/field/stages/StageSymbols.h"
#include "game/scenes/Hannya.h"
#include "game/scenes/LocationScene.h"
#include "platform/symbols/SymbolLibrary.h"

void bindLocationSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<LocationScene>("LocationScene");
    library.bindClass<Hannya>("Hannya");
    bindStageSymbols(library);
}
