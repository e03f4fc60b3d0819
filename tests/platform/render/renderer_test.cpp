// The renderer on small trees: alpha groups, colour transforms through the
// tree, masks, skipped objects, frame skipping, and one stage scene checked
// at a few pixels.
#include "platform/display/Stage.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"
#include "render_test_util.h"

using namespace plat;
using rt::rect;

namespace {

ColorTransform make(double m, double o)
{
    ColorTransform ct;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = m;
    ct.redOffset = ct.greenOffset = ct.blueOffset = o;
    return ct;
}

class RenderFixture : public ::testing::Test {
protected:
    RenderTarget target{100, 100};
    Renderer renderer;
    Ref<Container> root = Container::create();

    uint32_t renderAt(int x, int y)
    {
        renderer.render(*root, target);
        return target.pixel(x, y);
    }
    uint32_t at(int x, int y) const { return target.pixel(x, y); }
};

} // namespace

TEST_F(RenderFixture, AlphaOfAContainerCompositesItsChildrenAsOne)
{
    renderer.setBackground(0xffffff);
    auto group = Container::create();
    group->addChild(rect(0, 0, 60, 60, 0xff0000));
    group->addChild(rect(30, 30, 60, 60, 0x0000ff));
    group->setAlpha(0.5);
    root->addChild(group);
    renderer.render(*root, target);

    // Where they overlap only the blue shows at half strength: the red under it
    // does not bleed through as it would if each child were faded on its own.
    EXPECT_TRUE(rt::near(at(45, 45), 0xff8080ff, 2));
    EXPECT_TRUE(rt::near(at(10, 10), 0xffff8080, 2));
    EXPECT_TRUE(rt::near(at(95, 5), 0xffffffff));
    EXPECT_EQ(renderer.stats().groups, 1);
}

TEST_F(RenderFixture, BitmapUnderFadedParentsPaintsWithAlphaDirectly)
{
    renderer.setBackground(0xffffff);
    auto outer = Container::create();
    auto bmp = Bitmap::create(BitmapData::create(20, 20, false, 0xffff0000));
    bmp->setPosition(10, 10);
    bmp->setAlpha(0.5);
    outer->addChild(bmp);
    outer->setAlpha(0.5);
    root->addChild(outer);

    EXPECT_TRUE(rt::near(renderAt(15, 15), 0xffffbfbf, 2)); // red at a quarter over white
    EXPECT_TRUE(rt::near(at(5, 5), 0xffffffff));
    EXPECT_EQ(renderer.stats().groups, 0);
}

TEST_F(RenderFixture, ColourTransformsThroughTheTree)
{
    struct Case {
        const char* what;
        std::function<void(Container&)> build;
        int x, y;
        uint32_t expected;
        int passes;
    } cases[] = {
        {"negative image of red",
         [](Container& r) { auto s = rect(0, 0, 50, 50, 0xff0000); s->setColorTransform(make(-1, 255)); r.addChild(s); },
         10, 10, 0xff00ffff, 1},
        {"brightness -0.3 darkens",
         [](Container& r) { auto s = rect(0, 0, 50, 50, 0xc8c8c8); s->setColorTransform(ColorTransform::brightness(-0.3)); r.addChild(s); },
         10, 10, 0xff8c8c8c, 1},
        // A half-transparent grey brightened by 0.5 over black: (64*0.5 + 127.5) at half strength.
        {"offset scaled by alpha on a half-transparent fill",
         [](Container& r) { auto s = rect(0, 0, 50, 50, 0x404040, 0.5); s->setColorTransform(ColorTransform::brightness(0.5)); r.addChild(s); },
         10, 10, 0xff505050, 1},
        // Outer negative over inner halving: 255 - 200 * 0.5, one pass for the chain.
        {"nested transforms in a chain concatenate",
         [](Container& r) {
             auto outer = Container::create();
             auto inner = Container::create();
             inner->addChild(rect(0, 0, 50, 50, 0xc8c8c8));
             inner->setColorTransform(make(0.5, 0));
             outer->addChild(inner);
             outer->setColorTransform(make(-1, 255));
             r.addChild(outer);
         },
         10, 10, 0xff9b9b9b, 1},
        // The inner transform applies to its own child only; its sibling gets the outer one alone.
        {"nested transform beside a sibling",
         [](Container& r) {
             auto outer = Container::create();
             auto inner = rect(0, 0, 50, 50, 0xc8c8c8);
             inner->setColorTransform(make(0.5, 0));
             outer->addChild(inner);
             outer->addChild(rect(50, 0, 50, 50, 0xc8c8c8));
             outer->setColorTransform(make(-1, 255));
             r.addChild(outer);
         },
         10, 10, 0xff9b9b9b, 2},
        {"nested transform beside a sibling: the sibling",
         [](Container& r) {
             auto outer = Container::create();
             auto inner = rect(0, 0, 50, 50, 0xc8c8c8);
             inner->setColorTransform(make(0.5, 0));
             outer->addChild(inner);
             outer->addChild(rect(50, 0, 50, 50, 0xc8c8c8));
             outer->setColorTransform(make(-1, 255));
             r.addChild(outer);
         },
         70, 10, 0xff373737, 2},
        // Fading an inverted half-transparent fill: still no fringe above alpha.
        {"colour transform with alpha on a faded bitmap",
         [](Container& r) {
             auto b = Bitmap::create(BitmapData::create(50, 50, true, 0x80ff0000));
             b->setColorTransform(make(-1, 255));
             b->setAlpha(0.5);
             r.addChild(b);
         },
         10, 10, 0xff004040, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tree = Container::create();
        c.build(*tree);
        renderer.render(*tree, target);
        EXPECT_TRUE(rt::near(target.pixel(c.x, c.y), c.expected, 2)) << rt::hex(target.pixel(c.x, c.y));
        EXPECT_EQ(renderer.stats().colorPasses, c.passes);
    }
}

TEST_F(RenderFixture, MaskShowsContentWhereTheMaskIsPlacedByItsOwnTransform)
{
    auto content = Container::create();
    content->addChild(rect(0, 0, 100, 100, 0xff0000));
    content->setPosition(-5, -5);
    // The mask sits in another branch: its place is its own concatenated transform.
    auto holder = Container::create();
    holder->setPosition(10, 0);
    auto mask = rect(20, 20, 30, 30, 0x00ff00);
    holder->addChild(mask);
    root->addChild(content);
    root->addChild(holder);
    content->setMask(mask);
    renderer.render(*root, target);

    EXPECT_EQ(at(35, 25), 0xffff0000u);  // inside: red, and no green from the mask itself
    EXPECT_EQ(at(55, 45), 0xffff0000u);
    EXPECT_EQ(at(25, 25), 0xff000000u);  // left of the mask
    EXPECT_EQ(at(65, 25), 0xff000000u);  // right of it
    EXPECT_EQ(at(35, 55), 0xff000000u);  // below it
    EXPECT_EQ(renderer.stats().masks, 1);
}

TEST_F(RenderFixture, MaskAlphaIsCoverageAndCombinesWithTheContentAlpha)
{
    struct Case {
        const char* what;
        double maskAlpha, contentAlpha;
        uint32_t expected;
    } cases[] = {
        {"half-transparent mask fill", 0.5, 1.0, 0xff800000},
        {"faded content under an opaque mask", 1.0, 0.5, 0xff800000},
        {"both", 0.5, 0.5, 0xff400000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tree = Container::create();
        auto content = rect(0, 0, 100, 100, 0xff0000);
        content->setAlpha(c.contentAlpha);
        auto mask = rect(0, 0, 50, 100, 0xffffff, c.maskAlpha);
        tree->addChild(content);
        tree->addChild(mask);
        content->setMask(mask);
        renderer.render(*tree, target);
        EXPECT_TRUE(rt::near(target.pixel(25, 50), c.expected, 2)) << rt::hex(target.pixel(25, 50));
        EXPECT_EQ(target.pixel(75, 50), 0xff000000u);
    }
}

TEST_F(RenderFixture, SkipsInvisibleAndDegenerateObjectsButKeepsDrawing)
{
    auto hidden = rect(0, 0, 100, 100, 0xff0000);
    hidden->setVisible(false);
    auto flat = rect(0, 0, 100, 100, 0x00ff00);
    flat->setScaleX(0); // a singular matrix must not stop the rest of the frame
    auto faded = rect(0, 0, 100, 100, 0xffff00);
    faded->setAlpha(0);
    auto shown = rect(10, 10, 20, 20, 0x0000ff);
    shown->setRotation(0.0001);
    for (auto& o : {hidden, flat, faded, shown})
        root->addChild(o);

    EXPECT_EQ(renderAt(5, 5), 0xff000000u);
    EXPECT_TRUE(rt::near(at(20, 20), 0xff0000ff));
}

TEST_F(RenderFixture, TransformsNestAndTheRootsOwnIsIgnored)
{
    root->setPosition(50, 50); // a root is drawn in its own space
    auto arm = Container::create();
    arm->setPosition(40, 10);
    arm->setScale(2);
    auto square = rect(0, 0, 10, 10, 0xffffff);
    square->setPosition(5, 0);
    arm->addChild(square);
    root->addChild(arm);
    renderer.render(*root, target);

    // Square covers x 50..70, y 10..30.
    EXPECT_EQ(at(51, 11), 0xffffffffu);
    EXPECT_EQ(at(69, 29), 0xffffffffu);
    EXPECT_EQ(at(49, 20), 0xff000000u);
    EXPECT_EQ(at(71, 20), 0xff000000u);
}

TEST_F(RenderFixture, FrameSkippingFollowsChanges)
{
    auto square = rect(0, 0, 10, 10, 0xffffff);
    auto data = BitmapData::create(4, 4, true, 0);
    root->addChild(square);
    root->addChild(Bitmap::create(data));

    EXPECT_TRUE(renderer.renderIfChanged(*root, target));
    EXPECT_FALSE(renderer.needsRender(*root, target));
    EXPECT_FALSE(renderer.renderIfChanged(*root, target));

    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"move", [&] { square->setX(3); }},
        {"alpha", [&] { square->setAlpha(0.5); }},
        {"colour transform", [&] { square->setColorTransform(ColorTransform::brightness(-0.3)); }},
        {"child removed", [&] { root->removeChild(square.get()); }},
        {"pixels of shown bitmap data", [&] { data->setPixel32(1, 1, 0xffff0000); }},
        {"target resized", [&] { target.resize(100, 120); }},
        {"background", [&] { renderer.setBackground(0x102030); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_TRUE(renderer.needsRender(*root, target));
        EXPECT_TRUE(renderer.renderIfChanged(*root, target));
        EXPECT_FALSE(renderer.needsRender(*root, target));
    }
    auto other = Container::create();
    EXPECT_TRUE(renderer.needsRender(*other, target));
}

TEST(RenderScene, StageSceneAtAFewPixels)
{
    auto stage = Stage::create(640, 960);
    RenderTarget target(640, 960);
    Renderer renderer;

    auto ground = BitmapData::create(640, 960, false, 0xff336699);
    stage->addChild(Bitmap::create(ground));

    // A green square turned 45 degrees about the centre: a diamond.
    auto spinner = Container::create();
    spinner->addChild(rect(-50, -50, 100, 100, 0x00ff00));
    spinner->setPosition(320, 480);
    spinner->setRotation(45);
    stage->addChild(spinner);

    // A faded panel with a title bar.
    auto panel = Sprite::create();
    panel->graphics().beginFill(0xffffff);
    panel->graphics().drawRect(0, 0, 200, 100);
    panel->addChild(rect(0, 0, 200, 20, 0x000000));
    panel->setPosition(20, 20);
    panel->setAlpha(0.5);
    stage->addChild(panel);

    // Two bitmaps on one data, one pressed (darkened).
    auto red = BitmapData::create(50, 50, false, 0xffff0000);
    auto plain = Bitmap::create(red);
    plain->setPosition(300, 700);
    auto pressed = Bitmap::create(red);
    pressed->setPosition(400, 700);
    pressed->setColorTransform(ColorTransform::brightness(-0.3));
    stage->addChild(plain);
    stage->addChild(pressed);

    auto hidden = rect(0, 0, 640, 960, 0xffff00);
    hidden->setVisible(false);
    stage->addChild(hidden);

    // A window on a white sheet through a circular mask.
    auto sheet = rect(500, 100, 100, 100, 0xffffff);
    auto hole = Shape::create();
    hole->graphics().beginFill(0);
    hole->graphics().drawCircle(550, 150, 20);
    stage->addChild(sheet);
    stage->addChild(hole);
    sheet->setMask(hole);

    renderer.render(*stage, target);

    EXPECT_EQ(target.pixel(5, 5), 0xff336699u);
    EXPECT_EQ(target.pixel(320, 480), 0xff00ff00u);
    EXPECT_EQ(target.pixel(320, 480 - 65), 0xff00ff00u);  // near the top point of the diamond
    EXPECT_EQ(target.pixel(380, 420), 0xff336699u);       // inside the square's box, outside the diamond
    EXPECT_TRUE(rt::near(target.pixel(100, 80), 0xff99b2cc, 2)); // white at half over the ground
    EXPECT_TRUE(rt::near(target.pixel(100, 30), 0xff1a334c, 2)); // black bar at half
    EXPECT_EQ(target.pixel(310, 710), 0xffff0000u);
    EXPECT_TRUE(rt::near(target.pixel(410, 710), 0xffb30000, 1));
    EXPECT_EQ(target.pixel(550, 150), 0xffffffffu);
    EXPECT_EQ(target.pixel(510, 110), 0xff336699u); // sheet outside the circle is masked away
}

TEST(RenderView, ATallerFrameShowsTheStageCentredWithItsMargins)
{
    auto stage = Stage::create();
    stage->addChild(rt::rect(0, 0, 10, 10, 0xff0000));
    stage->addChild(rt::rect(0, -60, 10, 10, 0x00ff00)); // art in the margin above the stage
    RenderTarget frame(640, 1136);
    Renderer r;
    r.setViewOffset({0, 88});
    r.render(*stage, frame);
    EXPECT_TRUE(rt::near(frame.pixel(5, 93), 0xffff0000)) << rt::hex(frame.pixel(5, 93));
    EXPECT_TRUE(rt::near(frame.pixel(5, 33), 0xff00ff00)) << rt::hex(frame.pixel(5, 33));
    EXPECT_FALSE(r.needsRender(*stage, frame));
    r.setViewOffset({0, 0});
    EXPECT_TRUE(r.needsRender(*stage, frame)) << "a moved view is a changed frame";
}
