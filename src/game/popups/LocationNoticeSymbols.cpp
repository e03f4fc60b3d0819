/*
 * Ties three notice pop-up classes to library symbols, each under a symbol name equal to its class
 * name.
 */
#include "game/popups/LocationNoticeSymbols.h"

#include "game/popups/Cooling_pop.h"
#include "game/popups/Hint_pop.h"
#include "game/popups/MuraHint_pop.h"
#include "platform/symbols/SymbolLibrary.h"

void bindLocationNoticeSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<Cooling_pop>("Cooling_pop");
    library.bindClass<Hint_pop>("Hint_pop");
    library.bindClass<MuraHint_pop>("MuraHint_pop");
}
