#pragma once
// Binds the story and talk players, the order pop-ups and the chapter,
// unlock and clear cards to their library symbols.
namespace plat {
class SymbolLibrary;
}

void bindStoryOrderCardSymbols(plat::SymbolLibrary& library);
