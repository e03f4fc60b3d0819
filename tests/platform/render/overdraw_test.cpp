// The renderer's overdraw cuts: what they leave out could never have shown.
// Each tree is rendered with the cuts and without, the pictures compared, and
// the counts say whether the cut was taken.
#include "platform/display/Container.h"
#include "platform/display/Graphics.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"
#include "render_test_util.h"

#include <functional>

using namespace plat;
using rt::rect;

namespace {

// Runs one parameterised test over a table of small display trees. Each table row holds a builder
// and the counts expected of it, and the test body calls the builder, draws the one tree through
// two renderers into targets of equal size, then checks the statistics before the pixels. Many
// rows use over() to put a cover above busyScene(), so hiding that scene shows as one hidden child
// and one saved group. The counts matter as much as the picture: a renderer that never cut would
// match every pixel yet fail the rows that expect a cut.
constexpr int W = 64, H = 48;

/** Something with colour, soft edges and translucency to be hidden. */
Ref<Container> busyScene()
{
    auto scene = Sprite::create();
    // At 0.9 alpha the background still shows through, so neither this scene nor the clear can go
    // unless something opaque lies above.
    scene->addChild(rect(0, 0, W, H, 0x336699, 0.9));
    auto dot = Shape::create();
    dot->graphics().beginFill(0xffcc00, 0.6);
    dot->graphics().drawCircle(20.3, 17.7, 9.2);
    scene->addChild(dot);
    auto inner = Sprite::create();
    // The two children overlap (x 35 to 50.5, y 20 to 25.25), so half alpha has to apply to them
    // as a whole. That is the one group counted as saved when a cover hides the scene.
    inner->setAlpha(0.5);
    inner->addChild(rect(30.5, 10.25, 20, 15, 0xff0000));
    inner->addChild(rect(35, 20, 20, 15, 0x00ff00));
    scene->addChild(inner);
    return scene;
}

/** An opaque picture reaching 2 pixels past the target on every side, unless moved. */
Ref<Bitmap> opaqueImage(double w = W + 4, double h = H + 4, bool smoothing = false)
{
    // The third argument makes the data opaque by type. The TransparentBitmap row fills
    // transparent data with full alpha and still expects no cut, so pixel values alone don't make
    // a cover.
    auto b = Bitmap::create(BitmapData::create(int(w), int(h), false, 0xff202830), smoothing);
    b->setPosition(-2, -2);
    return b;
}

// Rows are filled by position, so reordering the fields silently changes what the table's numbers
// mean.
struct Case {
    const char* name;
    // A builder instead of a finished tree: the parameters are copied during registration, and
    // each test makes fresh objects when it runs.
    std::function<Ref<Container>()> build;
    // A hidden subtree counts once, at its top: busyScene() has three children of its own but adds
    // 1.
    int hidden;        // children the cuts leave out
    bool clearSkipped; // the background left out
    int groupsSaved;   // groups the cuts do without
    // Channel difference allowed: 0 but where a translucent shape takes its alpha in its
    // colours, which rounds once where a group rounds twice (black, as the curtain's veil, stays exact).
    int tolerance;
};

// The cover goes in last because later children draw over earlier ones. The default scene is built
// anew for each call.
Ref<Container> over(Ref<DisplayObject> cover, Ref<Container> under = busyScene())
{
    auto root = Sprite::create();
    root->addChild(under);
    root->addChild(cover);
    return root;
}

const Case kCases[] = {
    {"OpaqueBitmapOverAll", [] { return over(opaqueImage()); }, 1, true, 1, 0},
    {"OpaqueBitmapMovedByAFraction",
     [] {
         // Covers x from -2.5 to 67.5 and y from -2.5 to 51.5, so the half-covered edge pixels
         // fall outside the 64 by 48 target.
         auto b = opaqueImage(W + 6, H + 6);
         b->setPosition(-2.5, -2.5);
         return over(b);
     },
     1, true, 1, 0},
    {"OpaqueBitmapLeavingAnEdge",
     [] {
         // Covers x from 0.5 to 64.5: the first column is only half covered and the scene shows
         // through it, so nothing may be cut.
         auto b = opaqueImage(W, H);
         b->setPosition(0.5, 0);
         return over(b);
     },
     0, false, 0, 0},
    {"SmoothedScaledBitmap",
     [] {
         // 40 by 32 pixels scaled by 2.2 give 88 by 70.4, from -8.8 to 79.2 across and to 61.6
         // down. The blended edges stay well off the target.
         auto b = opaqueImage(W / 2.0 + 8, H / 2.0 + 8, true);
         b->setPosition(-8.8, -8.8);
         b->setScale(2.2);
         return over(b);
     },
     1, true, 1, 0},
    {"TurnedCover",
     [] {
         // Turned by 10 degrees this still lies over all four target corners (0, 0 falls near
         // 26.6, 35.9 in its 128 by 96 space), yet the row expects no cut for a turned cover.
         auto b = opaqueImage(W * 2, H * 2);
         b->setPosition(-20, -40);
         b->setRotation(10);
         return over(b);
     },
     0, false, 0, 0},
    {"TranslucentCover",
     [] {
         auto b = opaqueImage();
         b->setAlpha(0.99);
         return over(b);
     },
     0, false, 0, 0},
    {"ColourTransformLoweringAlpha",
     [] {
         auto b = opaqueImage();
         ColorTransform ct;
         ct.alphaMultiplier = 0.8;
         b->setColorTransform(ct);
         return over(b);
     },
     0, false, 0, 0},
    {"TransparentBitmap", [] { return over(Bitmap::create(BitmapData::create(W, H, true, 0xff000000))); }, 0, false, 0, 0},
    {"TwoHalvesThatMeet",
     [] {
         // The upper half ends at y = 24 and the lower begins there, on a whole pixel, so together
         // they cover although neither does alone.
         auto curtain = Sprite::create();
         curtain->addChild(rect(-2, -2, W + 4, H / 2.0 + 2, 0x0b0b12));
         curtain->addChild(rect(-2, H / 2.0, W + 4, H / 2.0 + 2, 0x11111b));
         return over(curtain);
     },
     1, true, 1, 0},
    {"TwoHalvesWithAGap",
     [] {
         // One pixel shorter than above: this half ends at y = 23, and row 23 shows the scene.
         auto curtain = Sprite::create();
         curtain->addChild(rect(-2, -2, W + 4, H / 2.0 + 1, 0x0b0b12));
         curtain->addChild(rect(-2, H / 2.0, W + 4, H / 2.0 + 2, 0x11111b));
         return over(curtain);
     },
     0, false, 0, 0},
    {"PanelWithDrawingOnTop",
     [] {
         // The first fill alone is the cover. The translucent circle drawn later in the same shape
         // must not spoil that.
         auto s = Shape::create();
         s->graphics().beginFill(0x0b0b12);
         s->graphics().drawRect(-2, -2, W + 4, H + 4);
         s->graphics().beginFill(0x5a0f1a, 0.5);
         s->graphics().drawCircle(W / 2.0, H / 2.0, 10);
         return over(s);
     },
     1, true, 1, 0},
    {"FillWithAHole",
     [] {
         // The same fill wound the other way cuts a hole: not a cover.
         auto s = Shape::create();
         s->graphics().beginFill(0x0b0b12);
         s->graphics().drawRect(-2, -2, W + 4, H + 4);
         s->graphics().moveTo(10, 10);
         s->graphics().lineTo(10, 30);
         s->graphics().lineTo(30, 30);
         s->graphics().lineTo(30, 10);
         return over(s);
     },
     0, false, 0, 0},
    {"MaskedCover",
     [] {
         // The mask leaves only 10 by 10 pixels of an otherwise complete cover.
         auto b = opaqueImage();
         auto m = rect(0, 0, 10, 10, 0xffffff);
         auto root = over(b);
         root->addChild(m);
         b->setMask(m);
         return root;
     },
     0, false, 0, 0},
    {"CoverOfOnlyPartOfTheScene",
     [] {
         return over(opaqueImage(W / 2.0, H + 4));
     },
     0, false, 0, 0},
    {"SmallThingsUnderAPanel",
     [] {
         // The panel spans 2 to 22 and the dot 5.5 to 13.5, so the dot goes. The half-transparent
         // ground reaches past the panel and stays, and so does the clear.
         auto root = Sprite::create();
         root->addChild(rect(0, 0, W, H, 0x102030, 0.5));
         auto dot = rect(5.5, 5.5, 8, 8, 0xffffff, 0.5);
         root->addChild(dot);
         root->addChild(rect(2, 2, 20, 20, 0x400000));
         return root;
     },
     1, false, 0, 0},
    {"TranslucentShapeOfOneFill",
     [] {
         auto veil = rect(-2, -2, W + 4, H + 4, 0x000000);
         veil->setAlpha(0.7);
         return over(veil);
     },
     0, false, 1, 0},
    {"TranslucentShapeOfFillsApart",
     [] {
         // The rectangle ends at x = 12 and the circle starts at x = 34. With no overlap, fading
         // each fill gives the same picture as fading them together, up to rounding.
         auto s = Shape::create();
         s->graphics().beginFill(0xcc3344);
         s->graphics().drawRect(2, 2, 10, 10);
         s->graphics().beginFill(0x33cc44, 0.5);
         s->graphics().drawCircle(40, 30, 6);
         s->setAlpha(0.45);
         return over(s);
     },
     0, false, 1, 2},
    {"TranslucentShapeOfOverlappingFills",
     [] {
         // The circle reaches into the rectangle, so fading each fill by itself would let red
         // through the green: the group has to stay.
         auto s = Shape::create();
         s->graphics().beginFill(0xcc3344);
         s->graphics().drawRect(2, 2, 30, 30);
         s->graphics().beginFill(0x33cc44);
         s->graphics().drawCircle(30, 30, 10);
         s->setAlpha(0.45);
         return over(s);
     },
     0, false, 0, 0},
    {"TranslucentShapeWithALine",
     [] {
         auto s = Shape::create();
         s->graphics().beginFill(0xcc3344);
         s->graphics().lineStyle(3, 0xffffff);
         s->graphics().drawRect(2, 2, 30, 30);
         s->setAlpha(0.45);
         return over(s);
     },
     0, false, 0, 0},
};

class Overdraw : public testing::TestWithParam<Case> {};

TEST_P(Overdraw, LeavesOutOnlyWhatCouldNeverShow)
{
    const Case& c = GetParam();
    Ref<Container> root = c.build();
    // One renderer each, so the statistics of the two runs stay apart. The cuts are on unless
    // switched off.
    Renderer cut, full;
    full.setOverdrawCuts(false);
    RenderTarget a(W, H), b(W, H);
    cut.render(*root, a);
    full.render(*root, b);
    EXPECT_EQ(cut.stats().hidden, c.hidden);
    EXPECT_EQ(cut.stats().clearSkipped, c.clearSkipped);
    EXPECT_EQ(full.stats().groups - cut.stats().groups, c.groupsSaved);
    // Shows that the switch really turns the cuts off; otherwise two equally wrong pictures could
    // agree.
    EXPECT_EQ(full.stats().hidden, 0);
    int worst = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int s : {24, 16, 8, 0})
                worst = std::max(worst, std::abs(rt::ch(a.row(y)[x], s) - rt::ch(b.row(y)[x], s)));
    EXPECT_LE(worst, c.tolerance);
}

// The row name becomes the test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cuts, Overdraw, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
