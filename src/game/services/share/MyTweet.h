#pragma once
// The share service: a short text with the share picture, handed to the
// maker's native share extension (the iOS variant where it works, the Android
// variant elsewhere but on Windows), or else the portal's share page opened
// in the system browser. A failure anywhere ends the share silently.
#include "game/services/share/TweetANE.h"
#include "game/services/share/TweetANEiOS.h"
#include "platform/core/Ref.h"

#include <string>

namespace plat {
class BitmapData;
class BrowserOpener;
class NativeExtensions;
} // namespace plat

struct ShareDevice {
    std::string manufacturer;
    std::string osName;
};

class MyTweet {
public:
    /**
     * appPrefix: the app prefix; the landing path "hf-" + prefix is formed
     * here. browser null: the process-wide opener at share time.
     */
    MyTweet(std::string domain, std::string appName, const std::string& appPrefix, plat::NativeExtensions& extensions,
            ShareDevice device, plat::BrowserOpener* browser = nullptr);

    /** Shares text with the picture; never fails towards the caller. */
    void _send_for_image(const std::string& text, const plat::Ref<plat::BitmapData>& picture);

    /** App name, the caller's text and the landing address, one per line (no address without a portal host). */
    std::string shareText(const std::string& text) const;
    /** The portal's share page for a share text (the browser route). */
    std::string sharePageUrl(const std::string& shareText) const;

    const std::string domain;
    const std::string appName;
    const std::string appPrefix;

private:
    ShareDevice m_device;
    plat::BrowserOpener* m_browser;
    TweetANE m_android;
    TweetANEiOS m_ios;
};
