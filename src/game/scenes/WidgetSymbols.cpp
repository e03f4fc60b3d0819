/*
 * Ties library symbol names to the C++ classes that stand behind them, in one pass over the
 * library passed in.
 */
#include "game/scenes/WidgetSymbols.h"

#include "game/scenes/IchiranItemMC.h"
#include "game/scenes/MustItemList.h"
#include "game/scenes/OrderListContainer.h"
#include "game/scenes/SozaiMC.h"
#include "game/scenes/omu_fla/FrameScriptedSymbols.h"
#include "game/frame/BitmapDataMaster.h"
#include "platform/symbols/SymbolLibrary.h"

#include <string>

void registerWidgetSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<SozaiMC>("SozaiMC");
    library.bindClass<OrderListContainer>("OrderListContainer");
    library.bindClass<MustItemList>("MustItemList");
    library.bindClass<IchiranItemMC>("IchiranItemMC");

    // The string is the symbol's name in the library and need not match the class: AdGuideMC
    // stands behind AdGuide420x350.
    library.bindClass<AdGuideMC>("AdGuide420x350");
    library.bindClass<InvisibleDummyMC>("InvisibleDummy");
    library.bindClass<IconGuideMC>("IconGuide");
    library.bindClass<SelfHidingMC>("SelfHidingMC");
    library.bindClass<StrawEffectMC>("StrawEffect");
    library.bindClass<SchoolGhostMC>("SchoolGhost");
    library.bindClass<HourglassLightMC>("HourglassLight");
    library.bindClass<BgGuideMC>("BgGuide");
    // Kinds count from 1 up to and including WISP_KINDS, so three kinds would bind Wisp_1, Wisp_2
    // and Wisp_3 to the same class.
    for (int k = 1; k <= BitmapDataMaster::WISP_KINDS; ++k) library.bindClass<WillOWispMC>("Wisp_" + std::to_string(k));
}
