#pragma once
// The share service: a short text with the share picture, through the maker's
// native share extension (or the portal's share page in the browser).
//
// Stand-in until sharing is built: it holds its settings and records the
// request; nothing is shared yet.
#include "platform/core/Ref.h"

#include <string>

namespace plat { class BitmapData; }

class MyTweet {
public:
    /** appPrefix: the app prefix; the landing path "hf-" + prefix is formed here. */
    MyTweet(std::string domain, std::string appName, const std::string& appPrefix)
        : domain(std::move(domain)), appName(std::move(appName)), appPrefix("hf-" + appPrefix) {}

    /** Shares text with the picture; never fails towards the caller. */
    void _send_for_image(const std::string& text, const plat::Ref<plat::BitmapData>& picture);

    const std::string domain;
    const std::string appName;
    const std::string appPrefix;
    /** Requests taken so far (the stand-in shares nothing). */
    int requests = 0;
};
