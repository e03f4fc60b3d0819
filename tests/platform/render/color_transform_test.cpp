// Colour transforms on premultiplied pixels, above all the edge pixels of
// antialiased or half-transparent art, where an offset that is not scaled by
// alpha gives bright fringes and invalid words (colour above alpha).
#include "platform/render/PixelOps.h"
#include "render_test_util.h"

#include <algorithm>
#include <cmath>

using plat::ColorTransform;
namespace pixel = plat::pixel;

namespace {

// The transform done the slow, obvious way: on straight colour, in doubles.
// It starts from what the premultiplied word holds (a pixel of alpha 1 keeps
// almost no colour), so raising alpha shows the same colour as a full unpremultiply.
uint32_t reference(uint32_t premultiplied, const ColorTransform& ct)
{
    double a = premultiplied >> 24;
    double outA = std::clamp(a * ct.alphaMultiplier + ct.alphaOffset, 0.0, 255.0);
    const double mul[3] = {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier};
    const double off[3] = {ct.redOffset, ct.greenOffset, ct.blueOffset};
    uint32_t out = uint32_t(std::lround(outA)) << 24;
    for (int i = 0; i < 3; ++i) {
        int shift = 16 - 8 * i;
        double c = a > 0 ? double((premultiplied >> shift) & 0xff) * 255.0 / a : 0.0; // a transparent pixel has no colour
        double c2 = std::clamp(c * mul[i] + off[i], 0.0, 255.0);
        out |= uint32_t(std::lround(c2 * std::lround(outA) / 255.0)) << shift;
    }
    return out;
}

ColorTransform make(double m, double o, double am = 1, double ao = 0)
{
    ColorTransform ct;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = m;
    ct.redOffset = ct.greenOffset = ct.blueOffset = o;
    ct.alphaMultiplier = am;
    ct.alphaOffset = ao;
    return ct;
}

struct NamedTransform {
    const char* name;
    ColorTransform ct;
};

const NamedTransform kTransforms[] = {
    {"brightness -0.3 (press darkening)", ColorTransform::brightness(-0.3)},
    {"brightness +0.5", ColorTransform::brightness(0.5)},
    {"negative image m=-1 o=255", make(-1, 255)},
    {"tint m=0.5 o=100", make(0.5, 100)},
    {"alpha multiplier 0.5", make(1, 0, 0.5)},
    {"alpha multiplier 0.5 with brightening", make(0.8, 40, 0.5)},
    {"alpha multiplier 2 (raises alpha)", make(1, 0, 2)},
    {"alpha offset +64", make(1, 0, 1, 64)},
    {"alpha offset -100", make(1, 0, 1, -100)},
    {"negative with alpha 0.25 + 32", make(-1, 255, 0.25, 32)},
};

// Straight colours at the alphas an antialiased edge produces.
const uint32_t kColours[] = {0xffffff, 0xff0000, 0x00ff80, 0x808080, 0x000000, 0x123456};
const uint32_t kAlphas[] = {0, 1, 16, 64, 128, 254, 255};

} // namespace

TEST(ColorTransformPixels, MatchesStraightColourMathOnEdgePixels)
{
    for (const auto& t : kTransforms) {
        pixel::ColorPass pass(t.ct);
        for (uint32_t a : kAlphas) {
            for (uint32_t rgb : kColours) {
                uint32_t straight = (a << 24) | rgb;
                uint32_t in = pixel::premultiply(straight);
                uint32_t out = pass.apply(in);
                SCOPED_TRACE(std::string(t.name) + " on " + rt::hex(straight));
                EXPECT_TRUE(rt::near(out, reference(in, t.ct)));
                // A premultiplied word never has a colour above its alpha.
                for (int s : {16, 8, 0})
                    EXPECT_LE(rt::ch(out, s), rt::ch(out, 24)) << rt::hex(out);
            }
        }
    }
}

TEST(ColorTransformPixels, KnownValues)
{
    struct Case {
        const char* what;
        ColorTransform ct;
        uint32_t premultipliedIn, expected;
    } cases[] = {
        // Half-transparent white, darkened by 30%: 128 * 0.7.
        {"brightness -0.3 on half white", ColorTransform::brightness(-0.3), 0x80808080, 0x805a5a5a},
        // Half-transparent red inverted is half-transparent cyan, not opaque-looking white.
        {"negative on half red", make(-1, 255), 0x80800000, 0x80008080},
        {"negative on opaque grey", make(-1, 255), 0xff404040, 0xffbfbfbf},
        // The offset counts only as much as the pixel covers: 32*0.5 + 127.5*0.5.
        {"brightness +0.5 on half dark grey", ColorTransform::brightness(0.5), 0x80202020, 0x80505050},
        {"alpha 0.5 on opaque blue", make(1, 0, 0.5), 0xff0000ff, 0x80000080},
        {"transparent stays transparent under brightening", ColorTransform::brightness(0.5), 0x00000000, 0x00000000},
        {"alpha offset shows a transparent pixel in the offset colour", make(0, 255, 1, 255), 0x00000000, 0xffffffff},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(rt::near(pixel::ColorPass(c.ct).apply(c.premultipliedIn), c.expected)) << c.what;
}

TEST(ColorTransformPixels, OpaqueBlocksStayOpaque)
{
    // RGB24 words: the top byte is not alpha and the block may not turn transparent.
    uint32_t block[2] = {0x00ff0000, 0x00000000};
    pixel::ColorPass(make(-1, 255, 0.5, -50)).run(reinterpret_cast<uint8_t*>(block), 2, 1, 8, true);
    EXPECT_TRUE(rt::near(block[0], 0xff00ffff));
    EXPECT_TRUE(rt::near(block[1], 0xffffffff));
}

TEST(ColorTransformPixels, PremultiplyRoundTrip)
{
    EXPECT_EQ(pixel::premultiply(0x80ff0000), 0x80800000u);
    EXPECT_EQ(pixel::premultiply(0x00ffffff), 0u);
    EXPECT_EQ(pixel::unpremultiply(0xff123456), 0xff123456u);
    for (uint32_t a : {64u, 128u, 200u})
        EXPECT_TRUE(rt::near(pixel::unpremultiply(pixel::premultiply((a << 24) | 0xc08040)), (a << 24) | 0xc08040, 2));
}
