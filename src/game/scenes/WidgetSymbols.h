#pragma once
// Binds the widgets and the frame-scripted editor symbols to their library
// symbols. The application object calls it once from its own registration,
// before any of these symbols is made.
namespace plat {
class SymbolLibrary;
}

void registerWidgetSymbols(plat::SymbolLibrary& library);
