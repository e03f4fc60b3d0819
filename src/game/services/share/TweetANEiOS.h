#pragma once
// The iOS variant of the maker's share extension. It only counts as there on a
// device whose manufacturer says iOS and whose extension answers true.
#include "platform/core/Ref.h"

#include <string>

namespace plat {
class BitmapData;
class NativeExtensions;
} // namespace plat

class TweetANEiOS {
public:
    static constexpr const char* kExtensionId = "ane.harrowfen.tweetiOS.TweetiOSANE";

    TweetANEiOS(plat::NativeExtensions& extensions, std::string manufacturer);

    bool isSupported();
    /** Shares text with the picture as PNG bytes; the extension's text, or the failure's message. */
    std::string tweet_img(const std::string& text, const plat::Ref<plat::BitmapData>& picture);

private:
    plat::NativeExtensions& m_ext;
    std::string m_manufacturer;
};
