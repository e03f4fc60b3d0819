#pragma once
// The application object: the root clip of the display, run by either host.
// For now it only shows the start screen (the library symbol StartScene);
// start-up of the game's services comes later.
#include "platform/display/MovieClip.h"
#include "platform/host/Application.h"

namespace plat {
class SymbolLibrary;
}

class Main : public plat::MovieClip, public plat::Application {
public:
    static plat::Ref<Main> create() { return plat::adopt(new Main()); }
    void start(plat::HostContext& host) override;

    /** Binds the game's classes to their library symbols (none yet). */
    static void registerSymbols(plat::SymbolLibrary& library);

private:
    Main() = default;
};
