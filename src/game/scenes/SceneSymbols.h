#pragma once
// Binds the title, well and map scenes and the well's talk box to their art.
namespace plat {
class SymbolLibrary;
}

void bindSceneSymbols(plat::SymbolLibrary& library);
