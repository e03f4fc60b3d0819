#pragma once
// Art file text -> symbol definitions. Each parser checks its own fields and
// throws a DeveloperError naming the file, the symbol and the field; whether
// referenced symbols exist is checked later, across all files.
#include "platform/symbols/ArtReader.h"
#include "platform/symbols/SymbolDefs.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

/** The symbols of one art file, in file order (inline symbols of clips included). baseDir resolves bitmap files. */
std::vector<SymbolDef> parseArtFile(std::string_view text, const std::string& file, const std::string& baseDir);

/** A clip's layers and labels -> its timeline; inline shapes and texts become symbols appended to `out`. */
ClipDef parseClip(const ArtNode& n, std::vector<SymbolDef>& out);

std::vector<ShapeCommand> parseShapeCommands(const ArtNode& list);
BitmapDef parseBitmap(const ArtNode& n, const std::string& baseDir);
/** baseDir: where "textFile" paths start (the art file's folder). */
TextDef parseText(const ArtNode& n, const std::string& baseDir = ".");

} // namespace plat
