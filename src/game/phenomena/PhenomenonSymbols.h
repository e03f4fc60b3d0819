#pragma once
// Binds the phenomenon player, its result card and the phenomenon clips to
// their library symbols, and registers the performances the player knows.
namespace plat {
class SymbolLibrary;
}

void bindPhenomenonSymbols(plat::SymbolLibrary& library);
