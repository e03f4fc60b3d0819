#include "game/popups/BagNoticeSymbols.h"

#include "game/popups/Bag_pop.h"
#include "platform/symbols/SymbolLibrary.h"

void bindBagNoticeSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<Bag_pop>("Bag_pop");
}
