/*
 * Ties the story, talk, order and card classes to symbol names, so that the library can make the
 * right class for each symbol. Each string has to match the symbol's name in the library exactly.
 */
#include "game/popups/StoryOrderCardSymbols.h"

#include "game/popups/Break_pop.h"
#include "game/popups/Cleared_pop.h"
#include "game/popups/List_pop.h"
#include "game/popups/Order_Detail_pop.h"
#include "game/popups/Order_Rect_pop.h"
#include "game/popups/Story_pop.h"
#include "game/popups/Talk_pop.h"
#include "game/popups/Unlock_pop.h"
#include "game/popups/Wish_pop.h"
#include "game/scenes/omu_fla/FrameScriptedSymbols.h"
#include "platform/symbols/SymbolLibrary.h"

void bindStoryOrderCardSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<Story_pop>("Story_pop");
    library.bindClass<OrderMovie_pop>("OrderMovie_pop");
    library.bindClass<Talk_pop>("Talk_pop");
    library.bindClass<Order_Talk_pop>("Order_Talk_pop");
    library.bindClass<Wish_pop>("Wish_pop");
    library.bindClass<List_pop>("List_pop");
    library.bindClass<Order_Rect_pop>("Order_Rect_pop");
    library.bindClass<Order_Detail_pop>("Order_Detail_pop");
    library.bindClass<Break_pop>("Break_pop");
    library.bindClass<Unlock_pop>("Unlock_pop");
    library.bindClass<Cleared_pop>("Cleared_pop");
    // The one binding here whose symbol name differs from its class name, so renaming the class
    // must leave the string alone.
    library.bindClass<AdGuideMC>("AdGuide510x425");
}
