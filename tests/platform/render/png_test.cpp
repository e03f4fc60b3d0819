// PNG encoding and decoding through Cairo, and clear errors for bad files.
#include "platform/core/Error.h"
#include "platform/render/BitmapData.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"
#include "render_test_util.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace plat;

namespace {

::testing::AssertionResult throwsNaming(const std::function<void()>& f, const std::string& name)
{
    // Only a DeveloperError is caught. Another exception type passes through and fails the calling
    // test.
    try {
        f();
    } catch (const DeveloperError& e) {
        if (std::string(e.what()).find(name) == std::string::npos)
            return ::testing::AssertionFailure() << "message does not name '" << name << "': " << e.what();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no DeveloperError";
}

std::string tempPath(const char* leaf)
{
    // The process id keeps test processes that run at the same time from sharing a file.
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + leaf)).string();
}

} // namespace

TEST(Png, RoundTripKeepsStraightColourAndAlpha)
{
    auto b = BitmapData::create(4, 2, true, 0);
    const uint32_t pixels[] = {0xffff0000, 0x80ff8040, 0x01ffffff, 0x00000000, 0xc0123456, 0xff000000, 0x40ffffff, 0xfe00ff00};
    // Fills row by row: i = 5 lands at x 1, y 1.
    for (int i = 0; i < 8; ++i)
        b->setPixel32(i % 4, i / 4, pixels[i]);

    auto back = BitmapData::decodePNG(b->encodePNG(), "round trip");
    ASSERT_EQ(back->width(), 4);
    ASSERT_EQ(back->height(), 2);
    EXPECT_TRUE(back->transparent());
    // Compared with what the source bitmap reads back, not with the literals, so rounding on
    // storing a translucent colour isn't blamed on the PNG.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(back->getPixel32(i % 4, i / 4), b->getPixel32(i % 4, i / 4)) << i;

    // Opacity has to survive as a property of the data, not just as alpha 0xff in the pixels.
    auto opaque = BitmapData::create(3, 3, false, 0xff204080);
    auto opaqueBack = BitmapData::decodePNG(opaque->encodePNG());
    EXPECT_FALSE(opaqueBack->transparent());
    EXPECT_EQ(opaqueBack->getPixel32(2, 2), 0xff204080u);
}

TEST(Png, RenderTargetWritesAFileThatLoadsBack)
{
    RenderTarget target(20, 10);
    auto root = Container::create();
    root->addChild(rt::rect(0, 0, 10, 10, 0xff8000));
    Renderer r;
    r.setBackground(0x0000ff);
    r.render(*root, target);

    std::string path = tempPath("frame.png");
    target.writePNG(path);
    auto loaded = BitmapData::loadPNG(path);
    // Removed before the checks, so a failed expectation leaves no file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(loaded->width(), 20);
    EXPECT_EQ(loaded->getPixel32(5, 5), 0xffff8000u);
    EXPECT_EQ(loaded->getPixel32(15, 5), 0xff0000ffu);
    EXPECT_EQ(BitmapData::decodePNG(target.encodePNG())->getPixel32(15, 5), 0xff0000ffu);

    // A directory that doesn't exist makes the write fail, and that must be reported, not ignored.
    EXPECT_THROW(target.writePNG("/nonexistent-dir/x.png"), std::runtime_error);
}

TEST(Png, BadInputIsADeveloperErrorNamingTheSource)
{
    auto good = BitmapData::create(16, 16, true, 0x80ff0000)->encodePNG();
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> damaged = good;
    // The 8-byte signature with the 25-byte header chunk and the 12-byte end chunk stay intact, so
    // the data still looks like a PNG and the error has to come from its middle. XOR with a
    // non-zero value changes each byte it touches.
    for (size_t i = 40; i < damaged.size() - 12; ++i)
        damaged[i] ^= 0x5a;
    const std::vector<uint8_t> empty, text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};

    struct Case {
        const char* name;
        // Points at the vectors above, which outlive the loop.
        const std::vector<uint8_t>* bytes;
    } cases[] = {{"empty.png", &empty}, {"text.png", &text}, {"truncated.png", &truncated}, {"damaged.png", &damaged}};
    for (const auto& c : cases)
        EXPECT_TRUE(throwsNaming([&] { BitmapData::decodePNG(*c.bytes, c.name); }, c.name));

    std::string missing = tempPath("missing.png");
    EXPECT_TRUE(throwsNaming([&] { BitmapData::loadPNG(missing); }, missing));

    std::string bad = tempPath("bad.png");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // loadPNG opens it. Here the name in the message must be the path, as no label is passed.
    std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(truncated.data()), std::streamsize(truncated.size()));
    EXPECT_TRUE(throwsNaming([&] { BitmapData::loadPNG(bad); }, bad));
    std::filesystem::remove(bad);
}
