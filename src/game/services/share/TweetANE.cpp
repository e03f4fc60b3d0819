/*
 * Forwards a share to the Android extension by function name and traces the text it answers. The
 * constructor makes one setup call, whose failure does not block later shares.
 */
#include "game/services/share/TweetANE.h"

#include "game/services/share/ExtensionCalls.h"
#include "platform/core/Error.h"
#include "platform/render/BitmapData.h"

TweetANE::TweetANE(plat::NativeExtensions& extensions) : m_ext(extensions)
{
    plat::ExtensionResult r = m_ext.call(kExtensionId, "adid_func", {std::string("adid_init")});
    if (!r.ok)
        plat::trace("TweetANE: adid_func failed: " + r.error);
}

std::string TweetANE::tweet_img(const std::string& text, const plat::Ref<plat::BitmapData>& picture)
{
    // Without a picture the call is still made, with empty bytes and a size of 0 by 0.
    int64_t w = picture ? picture->width() : 0;
    int64_t h = picture ? picture->height() : 0;
    plat::ExtensionResult r =
        m_ext.call(kExtensionId, "tweet", {text, share_detail::pngBytes(picture), w, h, std::string("png")});
    std::string out = share_detail::resultText(r);
    plat::trace("TweetANE.tweet: " + out);
    return out;
}
