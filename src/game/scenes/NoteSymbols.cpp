/*
 * Ties each class to the library symbol of the same name; openShared in the scene seams checks
 * isBound first, so without the Setting_pop line the well and the map could not open the settings.
 */
#include "game/scenes/NoteSymbols.h"

#include "game/phenomena/Joken_pop.h"
#include "game/phenomena/KaikiRegist_pop.h"
#include "game/phenomena/Kaiki_pop.h"
#include "game/popups/Diary_pop.h"
#include "game/popups/Reset_pop.h"
#include "game/popups/Setting_pop.h"
#include "game/scenes/NoteScene.h"
#include "platform/symbols/SymbolLibrary.h"

void registerNotebookSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<NoteScene>("NoteScene");
    library.bindClass<Kaiki_pop>("Kaiki_pop");
    library.bindClass<Joken_pop>("Joken_pop");
    library.bindClass<KaikiRegist_pop>("KaikiRegist_pop");
    library.bindClass<Diary_pop>("Diary_pop");
    library.bindClass<Setting_pop>("Setting_pop");
    library.bindClass<Reset_pop>("Reset_pop");
}
