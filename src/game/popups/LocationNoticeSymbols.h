#pragma once
namespace plat {
class SymbolLibrary;
}

/** Binds the location's cooling notice, villager hint and villager notice to their symbols. */
void bindLocationNoticeSymbols(plat::SymbolLibrary& library);
