// The bitmap cache: clamping, the fallback to material 1, sharing of cached
// pictures, fresh backgrounds and the wisp clip kinds, on a small library
// whose pictures are told apart by colour.
#include "game/frame/BitmapDataMaster.h"
#include "platform/core/Error.h"
#include "platform/display/MovieClip.h"
#include "platform/render/BitmapData.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Material n's picture is filled with colour 0x10 * n in red; backgrounds carry location and pattern in green and blue.
std::string art(bool withShare = true)
{
    // Builds the library text entry by entry. Every entry from the loops ends with a comma, so the
    // last one, "Other", has to follow them without one to keep the JSON valid.
    std::string s = R"({ "format": 1, "symbols": {)";
    // Materials 3 and 5 are left out on purpose: asking for them has to take the fallback path.
    for (int n : {1, 2, 4}) {
        // Eight bytes hold exactly '#', six hex digits and the terminator. Material 2 becomes
        // "#200000".
        char fill[8];
        snprintf(fill, sizeof fill, "#%02x0000", n * 0x10);
        s += "\"SOZAI_IMAGE_" + std::to_string(n) + "\": {\"kind\": \"bitmap\", \"width\": 75, \"height\": 75, \"fill\": \"" + fill + "\"},";
    }
    // Only these four pairs of area and pattern exist. Area 10 with pattern 1 gets the fill
    // "#000a01", so a picture's colour tells which pair was really fetched.
    for (auto [a, p] : {std::pair{1, 1}, {1, 2}, {10, 1}, {5, 1}}) {
        char b[8];
        snprintf(b, sizeof b, "%02x%02x", a, p);
        s += "\"Haikei_" + std::to_string(a) + "_" + std::to_string(p) + "\": {\"kind\": \"bitmap\", \"width\": 84, \"height\": 116, \"fill\": \"#00" + b + "\"},";
    }
    // The frame count identifies the clip: Wisp_3 has 13 frames and Wisp_10 has 20.
    for (int k = 1; k <= 10; ++k)
        s += "\"Wisp_" + std::to_string(k) + "\": {\"kind\": \"clip\", \"frames\": " + std::to_string(10 + k) + ", \"layers\": []},";
    // Left out for the contract test, which needs a library without the share picture.
    if (withShare) s += R"("SNS_IMG": {"kind": "bitmap", "width": 60, "height": 40, "fill": "#abcdef"},)";
    s += R"("Other": {"kind": "shape", "draw": []} } })";
    return s;
}

class BitmapCache : public testing::Test {
protected:
    // The cache is already constructed when this text is loaded, which works because it looks
    // symbols up on request and not in its constructor.
    void SetUp() override { lib.loadText(art(), "cache-test.json"); }
    // Declared before the cache, which is built from it and must be destroyed first.
    plat::SymbolLibrary lib;
    BitmapDataMaster cache{lib, 5}; // materials 1..5; 3 and 5 have no picture of their own
};

// The sample is compared with colours that carry no alpha byte. The pictures are a single flat
// colour, so the middle pixel stands for the whole and stays clear of any edge effects of scaling.
uint32_t centre(const plat::Ref<plat::BitmapData>& b) { return b->getPixel(b->width() / 2, b->height() / 2); }

TEST_F(BitmapCache, MaterialNumbersAreClampedAndMissingPicturesFallBackToTheFirst)
{
    struct Case {
        int asked;
        uint32_t colour; // red = 0x10 * the material whose picture it is
    } cases[] = {
        {0, 0x100000}, {-3, 0x100000}, {1, 0x100000}, {2, 0x200000}, {3, 0x100000},
        {4, 0x400000}, {5, 0x100000}, {6, 0x100000}, {99, 0x100000},
    };
    for (const Case& c : cases) EXPECT_EQ(centre(cache.getSozaiImage(c.asked)), c.colour) << "material " << c.asked;
    // Above the count means the last material (5, which falls back to 1); with 4 as the last it would be 4's picture.
    BitmapDataMaster four(lib, 4);
    EXPECT_EQ(centre(four.getSozaiImage(99)), 0x400000u);
    // Comparing Refs compares identity, so the clamped number shares the cached bitmap of material
    // 4 and does not just look like it.
    EXPECT_EQ(four.getSozaiImage(99), four.getSozaiImage(4));
}

TEST_F(BitmapCache, CachedPicturesAreSharedAndTheFallbackIsStoredUnderItsOwnNumber)
{
    EXPECT_EQ(cache.getSozaiImage(2), cache.getSozaiImage(2));
    // Clamping happens before the cache is consulted, so 0 and 1 share one entry. Material 3 is in
    // range and keeps an entry of its own, even though its pixels equal those of material 1.
    EXPECT_EQ(cache.getSozaiImage(0), cache.getSozaiImage(1));
    plat::Ref<plat::BitmapData> three = cache.getSozaiImage(3);
    EXPECT_EQ(three, cache.getSozaiImage(3)) << "asking again gives the same bitmap";
    EXPECT_NE(three, cache.getSozaiImage(1)) << "the fallback is a bitmap of its own";
    EXPECT_EQ(cache.getSnsImage(), cache.getSnsImage());
    EXPECT_EQ(centre(cache.getSnsImage()), 0xabcdefu);
}

TEST_F(BitmapCache, HeaderPictureIsAFourFifthsCopyMadeOnce)
{
    plat::Ref<plat::BitmapData> full = cache.getSozaiImage(2);
    plat::Ref<plat::BitmapData> header = cache.getSozaiImageForHeader(2);
    // 75 * 0.8 = 60. The reduced copies are cached apart from the full pictures, and their numbers
    // are clamped in the same way, so -1 shares the copy for 1.
    EXPECT_EQ(header->width(), 60);
    EXPECT_EQ(header->height(), 60);
    EXPECT_NE(header, full);
    EXPECT_EQ(centre(header), 0x200000u);
    EXPECT_EQ(header, cache.getSozaiImageForHeader(2));
    EXPECT_EQ(cache.getSozaiImageForHeader(-1), cache.getSozaiImageForHeader(1));
    EXPECT_EQ(full->width(), 75) << "the full picture is untouched";
}

TEST_F(BitmapCache, BackgroundsAreMadeAnewAndMissingOnesAreNone)
{
    struct Case {
        int area, pattern;
        int expectArea, expectPattern; // 0: none
    } cases[] = {
        {1, 1, 1, 1}, {0, 1, 1, 1}, {-4, 2, 1, 2}, {11, 1, 10, 1}, {10, 1, 10, 1},
        {1, 3, 0, 0}, {1, 0, 0, 0}, {3, 1, 0, 0}, {5, 1, 5, 1}, {11, 2, 0, 0},
    };
    for (const Case& c : cases) {
        plat::Ref<plat::BitmapData> b = cache.getHaikei(c.area, c.pattern);
        // An expected area of 0 marks a request that has to return a null Ref. The others are
        // asserted non-null first, since centre dereferences the bitmap.
        if (!c.expectArea) {
            EXPECT_FALSE(b) << c.area << "_" << c.pattern;
            continue;
        }
        ASSERT_TRUE(b) << c.area << "_" << c.pattern;
        EXPECT_EQ(centre(b), uint32_t(c.expectArea << 8 | c.expectPattern)) << c.area << "_" << c.pattern;
    }
    plat::Ref<plat::BitmapData> a = cache.getHaikei(1, 1), b = cache.getHaikei(1, 1);
    EXPECT_NE(a, b) << "two requests, two bitmaps";
    // Painting one bitmap black must reach neither the copy fetched earlier nor one fetched
    // afterwards, so no shared original may be handed out.
    a->fillRect(a->rect(), 0xff000000);
    EXPECT_EQ(centre(b), 0x000101u) << "the caller owns its copy";
    EXPECT_EQ(centre(cache.getHaikei(1, 1)), 0x000101u);
}

TEST_F(BitmapCache, WispKindsAreClampedAndCachedAndMakeSeparateClips)
{
    struct Case {
        int asked, kind;
    } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {5, 5}, {10, 10}, {12, 10}};
    for (const Case& c : cases) {
        const ClipClass& cls = cache.getWilloWispClass(c.asked);
        EXPECT_EQ(cls.symbol(), "Wisp_" + std::to_string(c.kind));
        // The clip has to come from the clamped kind: asking for 12 gives Wisp_10 with 20 frames.
        EXPECT_EQ(cls.create()->totalFrames(), 10 + c.kind);
    }
    // Equal addresses show that the class object is cached and that the reference stays good
    // across calls. What it creates is not shared: each create() gives a new clip.
    EXPECT_EQ(&cache.getWilloWispClass(3), &cache.getWilloWispClass(3));
    const ClipClass& cls = cache.getWilloWispClass(3);
    EXPECT_NE(cls.create(), cls.create());
}

TEST(BitmapCacheContract, MissingMandatorySymbolsAreDeveloperErrorsNamingThem)
{
    plat::SymbolLibrary lib;
    lib.loadText(art(false), "cache-test.json");
    // Building the cache on an incomplete library is no error. The exception comes only when the
    // missing symbol is asked for.
    BitmapDataMaster cache(lib, 3);
    try {
        cache.getSnsImage();
        FAIL() << "no share picture";
    } catch (const plat::DeveloperError& e) {
        EXPECT_NE(std::string(e.what()).find("SNS_IMG"), std::string::npos) << e.what();
    }
    plat::SymbolLibrary empty;
    BitmapDataMaster none(empty, 3);
    // Material 2 falls back to material 1, which is missing as well, so the chain ends in an
    // error. A missing background stays an ordinary null result, and a default-made ClipClass has
    // no symbol to create from.
    EXPECT_THROW(none.getSozaiImage(2), plat::DeveloperError);
    EXPECT_THROW(none.getWilloWispClass(1), plat::DeveloperError);
    EXPECT_FALSE(none.getHaikei(1, 1));
    EXPECT_THROW(ClipClass().create(), plat::DeveloperError);
}

TEST(BitmapCacheContract, NoMaterialsAtAllReadsMaterialOne)
{
    plat::SymbolLibrary lib;
    lib.loadText(art(), "cache-test.json");
    BitmapDataMaster cache(lib, 0);
    // With a count of 0 the range would be empty, yet both a high and a negative number must still
    // arrive at material 1 and share its bitmap.
    EXPECT_EQ(centre(cache.getSozaiImage(7)), 0x100000u);
    EXPECT_EQ(cache.getSozaiImage(7), cache.getSozaiImage(-1));
}

} // namespace
