// BitmapData: the straight-colour pixel API over premultiplied storage,
// draw with matrix, colour transform and clip, copies, dispose, and
// Bitmaps sharing one data.
#include "platform/core/Error.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"
#include "render_test_util.h"

using namespace plat;
using rt::rect;

TEST(BitmapDataPixels, CreateFillAndReadBack)
{
    auto t = BitmapData::create(4, 3, true, 0x80ff8000);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 3);
    EXPECT_TRUE(t->transparent());
    // Compared loosely because premultiplied storage rounds: green 0x80 at alpha 0x80 is stored as
    // about 64, and 64 * 255 / 128 gives 127.5 on the way back.
    EXPECT_TRUE(rt::near(t->getPixel32(3, 2), 0x80ff8000));
    EXPECT_EQ(t->getPixel32(4, 0), 0u); // outside
    EXPECT_EQ(t->getPixel32(-1, 0), 0u);

    // An opaque bitmap ignores alpha wherever it is given.
    auto o = BitmapData::create(2, 2, false, 0x00123456);
    EXPECT_EQ(o->getPixel32(0, 0), 0xff123456u);
    o->setPixel32(1, 1, 0x10abcdef);
    EXPECT_EQ(o->getPixel32(1, 1), 0xffabcdefu);

    t->setPixel32(0, 0, 0x00ffffff); // fully transparent has no colour
    EXPECT_EQ(t->getPixel32(0, 0), 0u);
    t->setPixel32(1, 0, 0x40ff0000);
    t->setPixel(1, 0, 0x0000ff); // colour changes, alpha stays
    EXPECT_TRUE(rt::near(t->getPixel32(1, 0), 0x400000ff, 2));
}

TEST(BitmapDataPixels, InvalidSizesAreDeveloperErrors)
{
    // The 8192 x 1 entry has few pixels, so it is the length of a side that is limited and not
    // only the area. Naming std::pair in the first entry fixes the type for the bare braces after
    // it.
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {8192, 1}, {1, 100000}})
        EXPECT_THROW(BitmapData::create(w, h), DeveloperError) << w << " x " << h;
}

TEST(BitmapDataPixels, FillRectIsClippedAndReplaces)
{
    auto b = BitmapData::create(10, 10, true, 0xffffffff);
    // Covers x -5..3 and y 8..108, of which columns 0 to 2 and rows 8 and 9 lie inside. The fill
    // is fully transparent: blending it would leave the white as it was, so a result of 0 proves
    // that pixels are replaced.
    b->fillRect({-5, 8, 8, 100}, 0x00000000);
    EXPECT_EQ(b->getPixel32(0, 9), 0u);
    EXPECT_EQ(b->getPixel32(2, 8), 0u);
    EXPECT_EQ(b->getPixel32(3, 8), 0xffffffffu);
    EXPECT_EQ(b->getPixel32(0, 7), 0xffffffffu);
}

TEST(BitmapDataDraw, MatrixAndClipPlaceTheSourceAndItsOwnTransformIsIgnored)
{
    auto source = Container::create();
    source->setPosition(300, 300); // ignored: draw uses the caller's matrix only
    source->setAlpha(0.1);         // ignored too
    auto square = rect(0, 0, 10, 10, 0xff0000);
    square->setPosition(5, 0); // a child's transform applies
    source->addChild(square);

    auto b = BitmapData::create(100, 100, true, 0);
    // Scaling comes first: the child at x 5..15 goes to 10..30, then the shift by 20 gives 30..50.
    // In the other order it would land on 50..70.
    Matrix m = Matrix::scaling(2, 2).then(Matrix::translation(20, 30));
    // The clip is in the bitmap's coordinates, after the matrix. Read in the source's coordinates,
    // 0..40 would cut nothing off a square at 5..15.
    b->draw(*source, m, {}, Rect{0, 0, 40, 100});

    // The square lands on x 30..50, y 30..50; the clip keeps x below 40.
    EXPECT_EQ(b->getPixel32(31, 31), 0xffff0000u);
    EXPECT_EQ(b->getPixel32(39, 49), 0xffff0000u);
    EXPECT_EQ(b->getPixel32(41, 40), 0u); // clipped away
    EXPECT_EQ(b->getPixel32(29, 40), 0u); // left of the square
    EXPECT_EQ(b->getPixel32(35, 51), 0u); // below it
}

TEST(BitmapDataDraw, ColourTransformAndBlendOverExistingPixels)
{
    auto source = Container::create();
    source->addChild(rect(0, 0, 10, 10, 0xff0000, 0.5));
    auto b = BitmapData::create(20, 20, false, 0xff0000ff);
    ColorTransform negative;
    // Works on straight colour: red 255 becomes -255 + 255 = 0, while green and blue become 0 +
    // 255 = 255, so red turns into cyan. Alpha keeps its default and stays at one half.
    negative.redMultiplier = negative.greenMultiplier = negative.blueMultiplier = -1;
    negative.redOffset = negative.greenOffset = negative.blueOffset = 255;
    b->draw(*source, {}, negative);
    // Half-transparent cyan over blue.
    EXPECT_TRUE(rt::near(b->getPixel32(5, 5), 0xff0080ff, 2));
    // The transform applies to what is drawn and not to what is already there, or this blue would
    // have turned yellow.
    EXPECT_EQ(b->getPixel32(15, 15), 0xff0000ffu);
}

TEST(BitmapDataDraw, BitmapSourceScaledWithNearestPixels)
{
    auto src = BitmapData::create(2, 2, true, 0);
    src->setPixel32(0, 0, 0xffff0000);
    src->setPixel32(1, 0, 0xff00ff00);
    src->setPixel32(0, 1, 0xff0000ff);
    src->setPixel32(1, 1, 0x80ffffff);
    auto b = BitmapData::create(8, 8, true, 0);
    // Each source pixel becomes a 2 x 2 block, and the whole covers 2..5 on both axes. Source
    // pixel (1, 0), for example, fills x 4..5 and y 2..3. The opaque ones can be compared exactly
    // because nearest sampling mixes no neighbours.
    b->draw(*src, Matrix::scaling(2, 2).then(Matrix::translation(2, 2)));
    EXPECT_EQ(b->getPixel32(2, 2), 0xffff0000u);
    EXPECT_EQ(b->getPixel32(3, 3), 0xffff0000u);
    EXPECT_EQ(b->getPixel32(4, 3), 0xff00ff00u);
    EXPECT_EQ(b->getPixel32(3, 4), 0xff0000ffu);
    EXPECT_TRUE(rt::near(b->getPixel32(5, 5), 0x80ffffff));
    EXPECT_EQ(b->getPixel32(1, 1), 0u);
    EXPECT_EQ(b->getPixel32(6, 6), 0u);

    // Onto itself: the source is read before it is written.
    b->draw(*b, Matrix::translation(2, 0));
    EXPECT_EQ(b->getPixel32(4, 2), 0xffff0000u);
    // Green came from (4, 2), which the same draw overwrites with red. A copy made in place from
    // left to right would have carried that red on to here.
    EXPECT_EQ(b->getPixel32(6, 2), 0xff00ff00u);
}

TEST(BitmapDataCopy, CopyPixelsClipsAndHandlesOverlap)
{
    // Each pixel of a row remembers its column.
    auto make = [] {
        // Starts transparent, then every pixel gets full alpha and column * 10 + row in its low
        // byte; the largest value, 71, fits easily.
        auto b = BitmapData::create(8, 2, true, 0);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 2; ++y)
                b->setPixel32(x, y, 0xff000000u | uint32_t(x * 10 + y));
        return b;
    };
    // An expected 0 stands for source pixel (0, 0), not for an empty or untouched one, since full
    // alpha is added before comparing. With the source starting at -2, clipping moves the
    // destination along by 2: probe (2, 1) gets column 0, where its old value was 21, and (3, 1)
    // gets column 1, which is 10.
    struct Case {
        const char* what;
        Rect source;
        Point dest;
        int probeX, probeY;
        uint32_t expected; // low byte: source column * 10 + row, or 0 untouched... see below
    } cases[] = {
        {"plain", {1, 0, 2, 1}, {5, 1}, 5, 1, 10},
        {"plain, second pixel", {1, 0, 2, 1}, {5, 1}, 6, 1, 20},
        {"source starts left of the bitmap", {-2, 0, 4, 1}, {0, 1}, 2, 1, 0},
        {"source starts left of the bitmap, next", {-2, 0, 4, 1}, {0, 1}, 3, 1, 10},
        {"destination off the left edge", {0, 0, 4, 1}, {-2, 1}, 0, 1, 20},
        {"overlap to the right", {0, 0, 6, 1}, {1, 0}, 6, 0, 50},
        {"overlap to the right, start", {0, 0, 6, 1}, {1, 0}, 1, 0, 0},
        {"overlap to the left", {2, 0, 6, 1}, {0, 0}, 0, 0, 20},
        {"overlap downwards", {0, 0, 8, 1}, {0, 1}, 4, 1, 40},
    };
    for (const auto& c : cases) {
        // A fresh bitmap for each case, because copying onto itself changes the pattern the next
        // case relies on.
        auto b = make();
        b->copyPixels(*b, c.source, c.dest);
        EXPECT_EQ(b->getPixel32(c.probeX, c.probeY), 0xff000000u | c.expected) << c.what;
    }
    // Into another bitmap, and across opaque/transparent.
    auto src = make();
    auto opaque = BitmapData::create(4, 4, false, 0xffffffff);
    // Only three of the eight columns fit, at x 1..3, so (3, 2) receives column 2 of row 1, which
    // is 21.
    opaque->copyPixels(*src, {0, 0, 8, 2}, {1, 1});
    EXPECT_EQ(opaque->getPixel32(1, 1), 0xff000000u);
    EXPECT_EQ(opaque->getPixel32(3, 2), 0xff000000u | 21);
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xffffffffu);
}

TEST(BitmapDataCopy, ScaledCopyAndClone)
{
    auto src = BitmapData::create(2, 1, true, 0);
    src->setPixel32(0, 0, 0xffff0000);
    src->setPixel32(1, 0, 0x8000ff00);
    // False takes the nearest pixel, so columns 0 and 1 of the result both come from source column
    // 0, and columns 2 and 3 from source column 1.
    auto big = src->scaled(4, 2, false);
    EXPECT_EQ(big->width(), 4);
    EXPECT_EQ(big->height(), 2);
    EXPECT_EQ(big->getPixel32(1, 1), 0xffff0000u);
    EXPECT_TRUE(rt::near(big->getPixel32(2, 0), 0x8000ff00));
    auto smooth = src->scaled(1, 1, true);
    // The two alphas are 0xff and 0x80. Asking only for more than 0x80 leaves the exact weights of
    // the smoothing open.
    EXPECT_GT(smooth->getPixel32(0, 0) >> 24, 0x80u); // a mix of both

    auto copy = src->clone();
    // Changed after the clone was taken: the copy must own its pixels instead of sharing them.
    src->setPixel32(0, 0, 0);
    EXPECT_EQ(copy->getPixel32(0, 0), 0xffff0000u);
}

TEST(BitmapDataShared, BitmapsShareOneDataAndDisposeEmptiesThem)
{
    auto data = BitmapData::create(10, 10, true, 0xff00ff00);
    auto a = Bitmap::create(data);
    auto b = Bitmap::create(data);
    b->setPosition(20, 0);
    EXPECT_EQ(a->bitmapData(), b->bitmapData());
    // One reference is held by this test and one by each Bitmap.
    EXPECT_EQ(data->refCount(), 3);

    auto root = Container::create();
    root->addChild(a);
    root->addChild(b);
    RenderTarget target(40, 10);
    Renderer renderer;
    renderer.render(*root, target);
    EXPECT_EQ(target.pixel(5, 5), 0xff00ff00u);
    EXPECT_EQ(target.pixel(25, 5), 0xff00ff00u);

    data->fillRect({0, 0, 10, 10}, 0xffff0000); // one change shows in both
    // Neither the bitmaps nor the root were touched, so the renderer has to notice a change made
    // in the shared data alone.
    EXPECT_TRUE(renderer.renderIfChanged(*root, target));
    EXPECT_EQ(target.pixel(5, 5), 0xffff0000u);
    EXPECT_EQ(target.pixel(25, 5), 0xffff0000u);

    data->dispose();
    EXPECT_TRUE(data->disposed());
    EXPECT_EQ(data->width(), 0);
    // The bitmaps stay in the tree but have nothing left to draw, which counts as a change as
    // well: the next render shows the target's plain black.
    EXPECT_TRUE(a->contentBounds().isEmpty());
    EXPECT_TRUE(renderer.renderIfChanged(*root, target));
    EXPECT_EQ(target.pixel(5, 5), 0xff000000u);
    EXPECT_EQ(target.pixel(25, 5), 0xff000000u);
    data->dispose(); // twice is harmless
    // A live bitmap answers 0 for a pixel outside it, but a disposed one throws, although its
    // width is 0 and every pixel is outside. Only queries such as disposed and width still answer.
    EXPECT_THROW(data->getPixel32(0, 0), DeveloperError);
    EXPECT_THROW(data->fillRect({0, 0, 1, 1}, 0), DeveloperError);
    EXPECT_THROW(data->draw(*root), DeveloperError);
    EXPECT_THROW(data->encodePNG(), DeveloperError);
}

TEST(BitmapHit, ShapeFlagLooksAtPixelAlpha)
{
    auto data = BitmapData::create(10, 10, true, 0);
    // Columns 0 to 4 become opaque black. Black has no colour parts, so a hit there can come only
    // from the alpha.
    data->fillRect({0, 0, 5, 10}, 0xff000000);
    auto bmp = Bitmap::create(data);
    bmp->setPosition(100, 100);
    EXPECT_EQ(bmp->contentBounds(), (Rect{0, 0, 10, 10}));
    // The point less the position gives the pixel: 102 - 100 = 2 is in the opaque half, 107 gives
    // 7 in the transparent one, and 111 gives 11, beyond the width of 10.
    EXPECT_TRUE(bmp->hitTestPoint(102, 105, true));
    EXPECT_FALSE(bmp->hitTestPoint(107, 105, true)); // transparent half
    EXPECT_TRUE(bmp->hitTestPoint(107, 105, false)); // bounds
    EXPECT_FALSE(bmp->hitTestPoint(111, 105, false));
}
