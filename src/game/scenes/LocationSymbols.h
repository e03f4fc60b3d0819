#pragma once
// Binds the location scene, its mask and the ten stages to their library symbols.
namespace plat {
class SymbolLibrary;
}

void bindLocationSymbols(plat::SymbolLibrary& library);
