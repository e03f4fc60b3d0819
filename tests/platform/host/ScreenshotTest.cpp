// Screenshots of chosen frames, and the stage size from the device's screen.
#include "HostTestApp.h"

#include "platform/display/Stage.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/DisplayAdaptation.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/PngIO.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace plat;
namespace fs = std::filesystem;

namespace {

/** 0xRRGGBB of an opaque pixel of a PNG file. */
uint32_t pngPixel(const fs::path& file, int x, int y, int* width = nullptr, int* height = nullptr)
{
    cairo_surface_t* s = png::read(file.string());
    if (width) *width = cairo_image_surface_get_width(s);
    if (height) *height = cairo_image_surface_get_height(s);
    cairo_surface_flush(s);
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    uint32_t p = row[x] & 0xffffff;
    cairo_surface_destroy(s);
    return p;
}

fs::path tempDir()
{
    fs::path d = fs::temp_directory_path() / ("well-host-test-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
}

} // namespace

// Also when frames are run undrawn: the screenshot then draws its frame itself.
TEST(HeadlessScreenshot, WrittenAfterTheRenderOfItsFrame)
{
    for (bool drawEachFrame : {true, false}) {
        SCOPED_TRACE(drawEachFrame ? "every frame drawn" : "frames undrawn");
        fs::path dir = tempDir();
        HeadlessOptions o;
        o.device = DeviceProfile::preset("Linux-640x960");
        o.screenshots = {{3, dir / "three.png"}, {1, dir / "one.png"}};
        HeadlessHost host(std::move(o));
        host.core().setDrawEachFrame(drawEachFrame);
        host.start(HostTestApp::factory([](HostTestApp& app, HostContext& h) {
            addBox(app, "bg", 0, 0, 640, 960, 0xff0000);
            auto mover = addBox(app, "mover", 0, 0, 100, 100, 0x0000ff);
            // Moves right by 100 each frame: a screenshot shows its own frame.
            app.addEventListener(EventType::ENTER_FRAME, [m = mover.get()](Event&) { m->setX(m->x() + 100); });
        }));
        EXPECT_EQ(host.runFrames(4), 4);

        int w = 0, h = 0;
        EXPECT_EQ(pngPixel(dir / "one.png", 150, 50, &w, &h), 0x0000ffu);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 960);
        EXPECT_EQ(pngPixel(dir / "one.png", 50, 50), 0xff0000u);
        EXPECT_EQ(pngPixel(dir / "three.png", 350, 50), 0x0000ffu);
        EXPECT_EQ(pngPixel(dir / "three.png", 150, 50), 0xff0000u);
        EXPECT_EQ(pngPixel(dir / "three.png", 320, 900), 0xff0000u);
        fs::remove_all(dir);
    }
}

TEST(DisplayAdaptation, ScreensOfOtherProportions)
{
    struct Case { int w, h; const char* os; DisplaySize display; int stageHeight; };
    const Case cases[] = {
        {640, 960, "Linux", {640, 960}, 960},
        {1080, 1920, "Linux", {640, 1137}, 1137},   // 9:16: 16/9 x 640, truncated
        {1536, 2048, "Linux", {720, 960}, 960},     // 3:4: wider, the stage keeps 960
        {1242, 2688, "iOS 13", {640, 1385}, 1385},
        {1080, 1920, "Windows 10", {640, 960}, 1137}, // Windows keeps the display, the window still adapts
        {0, 0, "Linux", {640, 960}, 960},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(adaptDisplay(c.w, c.h, c.os), c.display) << c.w << "x" << c.h << " " << c.os;
        EXPECT_EQ(adaptedStageHeight(c.w, c.h), c.stageHeight) << c.w << "x" << c.h;
    }
}

TEST(DisplayAdaptation, TheHeadlessStageFollowsTheDeviceScreen)
{
    HeadlessOptions o;
    o.device = DeviceProfile::preset("Linux"); // a 9:16 phone
    ASSERT_TRUE(o.device);
    HeadlessHost host(std::move(o));
    EXPECT_EQ(host.stage().stageWidth(), 640);
    EXPECT_EQ(host.stage().stageHeight(), 960) << "the stage keeps its size; the frame grows around it";
    EXPECT_EQ(host.core().frame().height(), 1137);
    EXPECT_EQ(host.core().viewOffset().y, (1137 - 960) / 2.0);
    EXPECT_EQ(host.context().display, (DisplaySize{640, 1137}));
}

TEST(DisplayAdaptation, WindowPointsThroughTheLetterbox)
{
    struct Case { double wx, wy; int ww, wh, stageHeight; Point stage; };
    const Case cases[] = {
        {300, 300, 600, 600, 960, {320, 480}},   // bars left and right of 100 px
        {100, 0, 600, 600, 960, {0, 0}},         // the stage's corner
        {50, 300, 600, 600, 960, {-80, 480}},    // in a bar: off the stage
        {320, 400, 640, 800, 960, {320, 480}},   // bars above and below
        {270, 480, 540, 960, 1137, {320, 568.5}}, // a 9:16 window on its adapted stage
    };
    for (const Case& c : cases) {
        Point p = letterboxToStage(c.wx, c.wy, c.ww, c.wh, c.stageHeight);
        EXPECT_NEAR(p.x, c.stage.x, 0.6) << c.wx << "," << c.wy << " in " << c.ww << "x" << c.wh;
        EXPECT_NEAR(p.y, c.stage.y, 0.6) << c.wx << "," << c.wy << " in " << c.ww << "x" << c.wh;
    }
}
