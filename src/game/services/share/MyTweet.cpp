/*
 * Builds one message from the app name, the caller's text and the landing address, then hands it
 * to a single route: the iOS extension, the Android one or the browser. The first route that
 * applies ends the call, so a failure in it does not lead to the next. The message is built before
 * the choice, so each route carries the same text.
 */
#include "game/services/share/MyTweet.h"

#include "platform/core/Error.h"
#include "platform/net/Browser.h"
#include "platform/net/UrlEncoding.h"

#include <exception>

// m_ios reads m_device, not the moved-from parameter, so m_device must stay declared before m_ios.
MyTweet::MyTweet(std::string domain, std::string appName, const std::string& appPrefix,
                 plat::NativeExtensions& extensions, ShareDevice device, plat::BrowserOpener* browser)
    : domain(std::move(domain)), appName(std::move(appName)), appPrefix("hf-" + appPrefix),
      m_device(std::move(device)), m_browser(browser), m_android(extensions), m_ios(extensions, m_device.manufacturer)
{
}

std::string MyTweet::shareText(const std::string& text) const
{
    // Without a portal host there is no landing page to point at.
    if (domain.empty())
        return appName + "\n" + text;
    return appName + "\n" + text + "\n" + "アプリ→" + "http://" + domain + "/" + appPrefix;
}

std::string MyTweet::sharePageUrl(const std::string& shareText) const
{
    // Escaping keeps the message's line breaks and Japanese text inside one query value.
    return "http://" + domain + "/api_v1/tw_common.php?in_msg=" + plat::escapeUtf8(shareText);
}

void MyTweet::_send_for_image(const std::string& text, const plat::Ref<plat::BitmapData>& picture)
{
    try {
        std::string msg = shareText(text);
        if (m_ios.isSupported()) {
            m_ios.tweet_img(msg, picture);
            return;
        }
        bool ios = m_device.manufacturer.find("iOS") != std::string::npos;
        bool windows = m_device.osName.find("Windows") != std::string::npos;
        // An iOS device gets here when its extension is unsupported, and goes to the browser, not
        // the Android extension.
        if (!ios && !windows) {
            m_android.tweet_img(msg, picture);
            return;
        }
        // The share page takes no picture.
        plat::BrowserOpener& b = m_browser ? *m_browser : plat::browser();
        if (!b.open(sharePageUrl(msg)))
            plat::trace("share page was not opened");
    } catch (const std::exception& e) {
        plat::trace(std::string("share failed: ") + e.what());
    }
}
