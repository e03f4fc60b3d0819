#pragma once
// Binds the ten stage classes to their library symbols (named as the classes).
namespace plat {
class SymbolLibrary;
}

void bindStageSymbols(plat::SymbolLibrary& library);
