#include "platform/device/WebViewDisplay.h"
#include "platform/display/Container.h"
#include "platform/display/EventDispatcher.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {
// Drops the alpha byte so that comparisons look at colour alone.
uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }
// Sums three channels, giving 0 to 765; a result over 600 means an average above 200 per channel.
int brightness(uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); }
} // namespace

TEST(WebViewDisplay, DrawsAFramedViewportWithItsTitleOnlyWhileAttached)
{
    auto view = FakeWebView::create();
    view->setViewport({80, 283, 480, 400});
    auto root = Container::create();
    auto picture = WebViewDisplay::create(view);
    root->addChild(picture);
    Renderer renderer;
    renderer.setBackground(0x000000);
    RenderTarget target(640, 960);

    renderer.render(*root, target);
    EXPECT_EQ(rgb(target.pixel(300, 500)), 0x000000u);  // detached: nothing
    EXPECT_TRUE(picture->caption().empty());

    view->loadUrl("http://h/ad");
    view->finishLoad("Ad Page");
    view->attach();
    // The counter is shared by all display objects, so it is sampled right before the broadcast.
    uint64_t before = DisplayObject::changeCount();
    FrameBroadcast::broadcast();
    EXPECT_GT(DisplayObject::changeCount(), before);  // the picture noticed the change
    EXPECT_EQ(picture->caption(), "Ad Page");
    EXPECT_EQ(picture->getBounds(root.get()), (Rect{80, 283, 480, 400}));

    renderer.render(*root, target);
    EXPECT_GT(brightness(target.pixel(300, 500)), 600);  // light page body
    EXPECT_LT(brightness(target.pixel(540, 290)), 200);  // dark title bar
    EXPECT_EQ(rgb(target.pixel(79, 500)), 0x000000u);    // nothing outside the viewport
    // Counts bright pixels instead of comparing glyph shapes, so the check does not depend on
    // exact font rendering.
    int lit = 0;  // the caption's glyphs in the bar
    for (int y = 285; y < 309; ++y)
        for (int x = 86; x < 200; ++x) lit += brightness(target.pixel(x, y)) > 500;
    EXPECT_GT(lit, 20);

    before = DisplayObject::changeCount();
    FrameBroadcast::broadcast();
    EXPECT_EQ(DisplayObject::changeCount(), before);  // unchanged view: no redraw asked

    view->detach();
    renderer.render(*root, target);
    EXPECT_EQ(rgb(target.pixel(300, 500)), 0x000000u);
}
