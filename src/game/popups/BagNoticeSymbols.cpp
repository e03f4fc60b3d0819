/*
 * Connects three pop-up classes to the library symbols of the same names, so that the symbol
 * library knows which class belongs to each.
 */
#include "game/popups/BagNoticeSymbols.h"

#include "game/popups/Bag_pop.h"
#include "game/popups/Dokuhaku_pop.h"
#include "game/popups/FindItem_pop.h"
#include "platform/symbols/SymbolLibrary.h"

void bindBagNoticeSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<Bag_pop>("Bag_pop");
    library.bindClass<Dokuhaku_pop>("Dokuhaku_pop");
    library.bindClass<FindItem_pop>("FindItem_pop");
}
