#pragma once
// Text-field symbols: a TextField set up as the art lays it out.
#include "platform/core/Ref.h"
#include "platform/symbols/SymbolDefs.h"

namespace plat {

class TextField;

Ref<TextField> makeTextField(const TextDef& def);

} // namespace plat
