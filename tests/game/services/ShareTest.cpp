// The share service's routing over the native extension variants and the
// browser, the share text, and the share page's address.
#include "game/services/share/MyTweet.h"
#include "platform/device/NativeExtensions.h"
#include "platform/net/Browser.h"
#include "platform/render/BitmapData.h"

#include <gtest/gtest.h>

using plat::ExtensionValue;

namespace {

// The ids are exact: RoutesEachSystemToItsVariantOrTheBrowser compares them joined to the function
// name by a dot, as in this id followed by ".tweetWithTextImage".
const std::string kIosId = "ane.harrowfen.tweetiOS.TweetiOSANE";
const std::string kAndroidId = "ane.harrowfen.tweet.TweetANE";

// One share service wired to a recording extension host and a recording browser. Both recorders
// are declared before tw, so they are destroyed after the service that was handed them.
struct Sharing {
    plat::RecordingExtensions ext;
    plat::RecordingBrowser browser;
    std::unique_ptr<MyTweet> tw;
    // The sides differ (30 by 20) so that a swapped width and height would show in the arguments
    // checked later.
    plat::Ref<plat::BitmapData> picture = plat::BitmapData::create(30, 20, false, 0xff302028);

    Sharing(const std::string& manufacturer, const std::string& os, bool iosAnswers = true,
            const std::string& domain = "portal.example")
    {
        // Set before the service is built, because its constructor may already call into the
        // extension host, as the adid_func check further down shows.
        ext.answers["isSupported"] = {true, iosAnswers, {}};
        tw = std::make_unique<MyTweet>(domain, "霞野の祠", "omu", ext, ShareDevice{manufacturer, os}, &browser);
    }
    // Leaves out the opening call and the support query, so what remains is the actual shares, in
    // call order, each as "id.function".
    std::vector<std::string> shareCalls() const
    {
        std::vector<std::string> out;
        for (auto& c : ext.calls)
            if (c.function != "adid_func" && c.function != "isSupported")
                out.push_back(c.extensionId + "." + c.function);
        return out;
    }
};

} // namespace

TEST(MyTweet, TheShareTextHasTheAppNameTheCallersTextAndTheLandingAddressOnThreeLines)
{
    Sharing s("Desktop Linux", "Linux");
    // The caller's text brings its own line break, so the three parts come out as four lines here.
    EXPECT_EQ(s.tw->shareText("提灯\n古びた提灯"), "霞野の祠\n提灯\n古びた提灯\nアプリ→http://portal.example/hf-omu");
}

TEST(MyTweet, WithoutAPortalHostTheShareTextCarriesNoAddress)
{
    Sharing s("Android Sharp", "Android 12", true, "");
    // With an empty domain the whole last part goes, including the line break before it.
    EXPECT_EQ(s.tw->shareText("提灯\n古びた提灯"), "霞野の祠\n提灯\n古びた提灯");
    s.tw->_send_for_image("提灯", s.picture);
    ASSERT_FALSE(s.ext.calls.empty());
    const auto& tweet = s.ext.calls.back();
    ASSERT_EQ(tweet.function, "tweet");
    EXPECT_EQ(std::get<std::string>(tweet.args.at(0)), "霞野の祠\n提灯") << "what the extension shares";
}

TEST(MyTweet, RoutesEachSystemToItsVariantOrTheBrowser)
{
    struct Case {
        const char* manufacturer;
        const char* os;
        bool iosAnswers;
        std::vector<std::string> calls;
        bool browser;
    };
    // An iOS device whose support query answers false falls back to the browser, desktop Linux
    // takes the Android variant, and Windows calls no extension at all.
    const Case cases[] = {
        {"iOS Apple", "iPhone OS 16", true, {kIosId + ".tweetWithTextImage"}, false},
        {"iOS Apple", "iPhone OS 16", false, {}, true},
        {"Android Sharp", "Android 12", true, {kAndroidId + ".tweet"}, false},
        {"Desktop Linux", "Linux", true, {kAndroidId + ".tweet"}, false},
        {"Windows PC", "Windows 11", true, {}, true},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps recorded calls and opened pages from adding up across
        // cases.
        Sharing s(c.manufacturer, c.os, c.iosAnswers);
        s.tw->_send_for_image("怪奇現象：赤い女が発生しました", s.picture);
        EXPECT_EQ(s.shareCalls(), c.calls) << c.manufacturer;
        EXPECT_EQ(s.browser.opened.size(), c.browser ? 1u : 0u) << c.manufacturer;
    }
}

TEST(MyTweet, TheAndroidVariantGetsThePictureAsPngWithItsSizeAndTheIosVariantTheBytes)
{
    Sharing android("Android Sharp", "Android 12");
    ASSERT_FALSE(android.ext.calls.empty());
    EXPECT_EQ(android.ext.calls[0].function, "adid_func") << "opened with adid_init when the service is made";
    EXPECT_EQ(std::get<std::string>(android.ext.calls[0].args.at(0)), "adid_init");
    android.tw->_send_for_image("x", android.picture);
    const auto& tweet = android.ext.calls.back();
    ASSERT_EQ(tweet.args.size(), 5u);
    EXPECT_EQ(std::get<std::string>(tweet.args[0]), android.tw->shareText("x"));
    const auto& png = std::get<std::vector<uint8_t>>(tweet.args[1]);
    ASSERT_GT(png.size(), 8u);
    // A PNG file starts with an eight-byte signature whose second to fourth bytes spell PNG, hence
    // the size check above.
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(std::get<int64_t>(tweet.args[2]), 30);
    EXPECT_EQ(std::get<int64_t>(tweet.args[3]), 20);
    EXPECT_EQ(std::get<std::string>(tweet.args[4]), "png");

    Sharing ios("iOS Apple", "iPhone OS 16");
    ios.tw->_send_for_image("x", ios.picture);
    const auto& t = ios.ext.calls.back();
    // The iOS variant takes only the text and the bytes, with no size or format name.
    ASSERT_EQ(t.args.size(), 2u);
    EXPECT_FALSE(std::get<std::vector<uint8_t>>(t.args[1]).empty());
}

TEST(MyTweet, TheBrowserShareEncodesTheTextAndAPlusCannotTurnIntoASpace)
{
    Sharing s("Windows PC", "Windows 11");
    s.tw->_send_for_image("a b+c", s.picture);
    ASSERT_EQ(s.browser.opened.size(), 1u);
    const std::string& url = s.browser.opened[0];
    const std::string head = "http://portal.example/api_v1/tw_common.php?in_msg=";
    // Must hold before the substr below, which throws when the head is longer than the address.
    ASSERT_EQ(url.rfind(head, 0), 0u) << url;
    std::string q = url.substr(head.size());
    // 霞 is three bytes, so three groups; the space one group; '+' never stays a bare '+'.
    EXPECT_EQ(q.find("%E9%9C%9E"), 0u) << q;
    // The encoded line breaks on both sides show the caller's text sitting between the app name
    // and the landing address.
    EXPECT_NE(q.find("%0Aa%20b%2Bc%0A"), std::string::npos) << q;
    // Form decoding reads a bare plus as a space, so "b+c" would arrive as "b c".
    EXPECT_EQ(q.find('+'), std::string::npos) << q;
    EXPECT_NE(q.find("http%3A//portal.example/hf-omu"), std::string::npos) << "'/' and '.' pass unchanged: " << q;
}

TEST(MyTweet, AFailingExtensionEndsTheShareSilently)
{
    Sharing s("Android Sharp", "Android 12");
    // Both failures are set up after construction, so they affect the share itself and not the
    // service's opening call.
    s.ext.answers["tweet"] = {false, {}, "no share app"};
    s.ext.missing.insert(kAndroidId);
    EXPECT_NO_THROW(s.tw->_send_for_image("x", s.picture));
    EXPECT_TRUE(s.browser.opened.empty()) << "Android never falls back to the browser";
    // A null picture is only required not to throw; the extension is still marked missing here.
    EXPECT_NO_THROW(s.tw->_send_for_image("no picture", nullptr));
}
