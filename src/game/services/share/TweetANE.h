#pragma once
// The Android variant of the maker's share extension, called by function
// name. Opening it runs "adid_func" once; every failure is only traced.
#include "platform/core/Ref.h"

#include <string>

namespace plat {
class BitmapData;
class NativeExtensions;
} // namespace plat

class TweetANE {
public:
    static constexpr const char* kExtensionId = "ane.harrowfen.tweet.TweetANE";

    explicit TweetANE(plat::NativeExtensions& extensions);

    /** Shares text with the picture as PNG bytes, its size and "png"; the extension's text, or the failure's message. */
    std::string tweet_img(const std::string& text, const plat::Ref<plat::BitmapData>& picture);

private:
    plat::NativeExtensions& m_ext;
};
