#include "game/scenes/NoteSymbols.h"

#include "game/popups/Reset_pop.h"
#include "game/popups/Setting_pop.h"
#include "platform/symbols/SymbolLibrary.h"

void registerNotebookSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<Setting_pop>("Setting_pop");
    library.bindClass<Reset_pop>("Reset_pop");
}
