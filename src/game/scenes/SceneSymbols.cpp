/*
 * Ties the scenes and their dialogs to library symbols of the same names; the strings are lookup
 * keys, so a renamed symbol needs its line changed here too.
 */
#include "game/scenes/SceneSymbols.h"

#include "game/popups/Check_pop.h"
#include "game/popups/Qualified_pop.h"
#include "game/popups/TalkBox_pop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MapScene.h"
#include "game/scenes/TitleScene.h"
#include "platform/symbols/SymbolLibrary.h"

void bindSceneSymbols(plat::SymbolLibrary& library)
{
    library.bindClass<TitleScene>("TitleScene");
    library.bindClass<GameScene>("GameScene");
    library.bindClass<MapScene>("MapScene");
    library.bindClass<TalkBox_pop>("TalkBox_pop");
    library.bindClass<Check_pop>("Check_pop");
    library.bindClass<Trush_pop>("Trush_pop");
    library.bindClass<Qualified_pop>("Qualified_pop");
}
