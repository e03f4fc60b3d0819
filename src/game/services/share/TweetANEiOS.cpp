/*
 * Calls the iOS extension by function name. tweet_img does not check for support itself, so the
 * caller has to ask isSupported first.
 */
#include "game/services/share/TweetANEiOS.h"

#include "game/services/share/ExtensionCalls.h"
#include "platform/core/Error.h"

TweetANEiOS::TweetANEiOS(plat::NativeExtensions& extensions, std::string manufacturer)
    : m_ext(extensions), m_manufacturer(std::move(manufacturer))
{
}

bool TweetANEiOS::isSupported()
{
    if (m_manufacturer.find("iOS") == std::string::npos)
        return false;
    plat::ExtensionResult r = m_ext.call(kExtensionId, "isSupported", {});
    // get_if gives null for another type, so a failed call or an answer that is not a bool counts
    // as no.
    const bool* yes = std::get_if<bool>(&r.value);
    return r.ok && yes && *yes;
}

std::string TweetANEiOS::tweet_img(const std::string& text, const plat::Ref<plat::BitmapData>& picture)
{
    plat::ExtensionResult r = m_ext.call(kExtensionId, "tweetWithTextImage", {text, share_detail::pngBytes(picture)});
    std::string out = share_detail::resultText(r);
    plat::trace("TweetANEiOS.tweetWithTextImage: " + out);
    return out;
}
