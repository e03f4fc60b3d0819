#pragma once
// What both share wrappers need: the picture as PNG bytes and the text an
// extension call answers.
#include "platform/core/Ref.h"
#include "platform/device/NativeExtensions.h"

#include <string>
#include <vector>

namespace plat { class BitmapData; }

namespace share_detail {

/** PNG bytes of the picture; empty for none (or one that cannot be encoded, which is traced). */
std::vector<uint8_t> pngBytes(const plat::Ref<plat::BitmapData>& picture);
/** The text an extension answered, its failure's message, or empty. */
std::string resultText(const plat::ExtensionResult& r);

} // namespace share_detail
