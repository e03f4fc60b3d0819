/*
 * Turns a picture into bytes and an extension result into text for the share wrappers, keeping
 * standard exceptions from the encoder away from them.
 */
#include "game/services/share/ExtensionCalls.h"

#include "platform/core/Error.h"
#include "platform/render/BitmapData.h"
#include "platform/render/PngIO.h"

#include <stdexcept>

namespace share_detail {

std::vector<uint8_t> pngBytes(const plat::Ref<plat::BitmapData>& picture)
{
    if (!picture || picture->disposed())
        return {};
    try {
        return plat::png::encode(picture->surface());
    } catch (const std::exception& e) {
        plat::trace(std::string("share picture not encoded: ") + e.what());
        return {};
    }
}

std::string resultText(const plat::ExtensionResult& r)
{
    if (!r.ok)
        return r.error;
    // A successful call may answer another type, such as a bool; that gives empty text.
    if (auto* s = std::get_if<std::string>(&r.value))
        return *s;
    return {};
}

} // namespace share_detail
