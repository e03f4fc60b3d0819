#pragma once
namespace plat {
class SymbolLibrary;
}
/** Binds the bag and the location scene's notices to their library symbols. */
void bindBagNoticeSymbols(plat::SymbolLibrary& library);
