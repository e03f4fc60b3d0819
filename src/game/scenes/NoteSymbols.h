#pragma once
// Binds the notebook's classes (the scene, its book and diary with their
// dialogs) and the settings and reset dialogs to their library symbols.
namespace plat { class SymbolLibrary; }

void registerNotebookSymbols(plat::SymbolLibrary& library);
