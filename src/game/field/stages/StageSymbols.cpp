/*
 * Ties ten library symbol names to the stage classes, so that a clip created from such a symbol is
 * built as its class. Each string equals the className of the matching StageTable entry, so
 * renaming a stage means changing both places together with the symbol in the art.
 */
#include "game/field/stages/StageSymbols.h"

#include "game/field/stages/Cemetary.h"
#include "game/field/stages/Execution.h"
#include "game/field/stages/Hospital.h"
#include "game/field/stages/Mansion.h"
#include "game/field/stages/Mountain.h"
#include "game/field/stages/Paddy.h"
#include "game/field/stages/School.h"
#include "game/field/stages/Shelter.h"
#include "game/field/stages/Shrine.h"
#include "game/field/stages/Tunnel.h"
#include "platform/symbols/SymbolLibrary.h"

void bindStageSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<Paddy>("Paddy");
    library.bindClass<School>("School");
    library.bindClass<Hospital>("Hospital");
    library.bindClass<Mansion>("Mansion");
    library.bindClass<Shelter>("Shelter");
    library.bindClass<Mountain>("Mountain");
    library.bindClass<Execution>("Execution");
    library.bindClass<Cemetary>("Cemetary");
    library.bindClass<Shrine>("Shrine");
    library.bindClass<Tunnel>("Tunnel");
}
