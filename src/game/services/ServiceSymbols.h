#pragma once
namespace plat { class SymbolLibrary; }

/** Binds the pop-ups of the notification and review services to their symbols. */
void bindServiceSymbols(plat::SymbolLibrary& library);
