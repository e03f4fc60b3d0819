#include "game/frame/Main.h"

#include "platform/display/Stage.h"
#include "platform/symbols/SymbolLibrary.h"

void Main::start(plat::HostContext& host)
{
    host.stage.setFrameRate(24);
    addChild(host.createSymbol("StartScene"));
}

void Main::registerSymbols(plat::SymbolLibrary&) {}
