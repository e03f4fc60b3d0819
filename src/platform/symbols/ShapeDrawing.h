#pragma once
// Replays a shape symbol's drawing commands onto a Graphics.
#include "platform/symbols/SymbolDefs.h"

#include <vector>

namespace plat {

class Graphics;

void drawShape(const std::vector<ShapeCommand>& commands, Graphics& g);

} // namespace plat
