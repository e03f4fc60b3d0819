#pragma once
// Placeholder pixels drawn from a bitmap symbol's description: a solid or
// gradient fill, an optional frame and a centred Japanese label.
#include "platform/core/Ref.h"
#include "platform/symbols/SymbolDefs.h"

namespace plat {

class BitmapData;

Ref<BitmapData> generateBitmap(const BitmapDef& def);

} // namespace plat
