/*
 * Ties the two pop-up classes to library symbols of the same name.
 */
#include "game/services/ServiceSymbols.h"

#include "game/services/notify/Push_pop.h"
#include "game/services/share/Review_yudo_pop.h"
#include "platform/symbols/SymbolLibrary.h"

void bindServiceSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<Push_pop>("Push_pop");
    library.bindClass<Review_yudo_pop>("Review_yudo_pop");
}
