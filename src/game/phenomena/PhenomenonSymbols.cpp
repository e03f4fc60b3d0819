/*
 * Ties library symbol names to the classes that give those clips their behaviour, then registers
 * the performances for the player.
 */
#include "game/phenomena/PhenomenonSymbols.h"

#include "game/phenomena/CollectKaiki_pop.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/FullScreenPerformances.h"
#include "game/phenomena/HostedPerformances.h"
#include "game/phenomena/PhenomenonClips.h"
#include "platform/symbols/SymbolLibrary.h"

void bindPhenomenonSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<Except_pop>("Except_pop");
    library.bindClass<CollectKaiki_pop>("CollectKaiki_pop");
    // These clips need no rule but the hold on their last frame, so they share one class.
    for (const char* s : {"Kaiki_3", "Kaiki_7", "Kaiki_9", "Kaiki_10", "Kaiki_15", "Kaiki_17"})
        library.bindClass<HoldAtEndClip>(s);
    library.bindClass<NoticeClip>("Kaiki_6_1");
    library.bindClass<NoticeClip>("Kaiki_6_2");
    library.bindClass<TwoPauseClip>("Kaiki_20");
    registerFullScreenPerformances();
    registerHostedPerformances();
}
