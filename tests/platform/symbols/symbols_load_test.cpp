// Art files to symbols: timelines built from layers and keyframes, the four
// kinds of symbol, loading from a directory, and the placeholder art itself.
#include "platform/core/Error.h"
#include "platform/display/Graphics.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Turns small art texts and temporary art directories into a SymbolLibrary and checks the result:
// the placements on each timeline frame, the objects made from clips, shapes, bitmaps and text,
// and the errors for bad input. art() wraps bare symbol entries in the format 1 envelope, placed()
// finds a named placement on a frame, and TempDir supplies real files. Those tests build their own
// library and share no state. The PlaceholderArt tests share one library loaded from assets/art in
// the source tree; two of them render a clip over green and read pixels back, so green left in the
// picture means uncovered.
std::string art(const std::string& symbols) { return R"({"format": 1, "symbols": {)" + symbols + "}}"; }

// Takes the frame number counted from 1, as the art files do, while t.frames is indexed from 0.
// Because of at(), a frame outside the timeline throws instead of reading past the end. The
// pointer refers into the timeline, so the timeline must outlive it.
const FramePlacement* placed(const Timeline& t, int frame, const std::string& name)
{
    for (auto& p : t.frames.at(frame - 1))
        if (p.name == name)
            return &p;
    // Null means that nothing of that name is on the frame, which the tests use to check an empty
    // keyframe.
    return nullptr;
}

// A directory that lives as long as the object. The process id keeps parallel test runs apart and
// the test name keeps tests apart, but two TempDirs in one test would share a directory. It must
// be created inside a running test, because current_test_info() is null elsewhere.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("well-symbols-" + std::to_string(::getpid()) + "-" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    void write(const std::string& leaf, const std::string& text) const
    {
        // Creates the parent first, so a leaf may contain folders, as "images/mark.png" does.
        fs::create_directories((path / leaf).parent_path());
        // Binary mode keeps PNG bytes unchanged. The temporary stream closes at the end of the
        // statement, so the file is complete before a library reads it.
        std::ofstream(path / leaf, std::ios::binary) << text;
    }
};

// The leaf layer is empty on frame 1, tweens from frame 2 to 6, changes y on 8 and starts a new
// object on 9. "shut" is written before "open" although its frame is later, which gives the label
// order something to prove.
const char* kDoor = R"(
  "Door": { "kind": "clip", "frames": 10,
    "labels": { "shut": 6, "open": 2 },
    "layers": [
      { "symbol": "Plank", "name": "_bg" },
      { "layer": "leaf", "keyframes": [
        { "frame": 1, "empty": true },
        { "frame": 2, "symbol": "Plank", "name": "leaf", "x": 0, "alpha": 0, "tween": true },
        { "frame": 6, "x": 100, "alpha": 1, "rotation": 40 },
        { "frame": 8, "y": 5 },
        { "frame": 9, "symbol": "Plank", "name": "leaf", "new": true }
      ] },
      { "layer": "mark", "keyframes": [
        { "frame": 3, "shape": [ { "fill": "#ff0000" }, { "circle": [0, 0, 4] } ], "name": "mark" },
        { "frame": 4, "shape": [ { "fill": "#00ff00" }, { "circle": [0, 0, 4] } ], "name": "mark" }
      ] }
    ] },
  "Plank": { "kind": "shape", "draw": [ { "fill": "#223344" }, { "rect": [0, 0, 40, 80] } ] }
)";

TEST(SymbolTimeline, KeyframesBecomeFramePlacements)
{
    SymbolLibrary lib;
    lib.loadText(art(kDoor), "door.json");
    auto t = lib.timelineOf("Door");
    ASSERT_EQ(t->totalFrames, 10);
    ASSERT_EQ(t->frames.size(), 10u);
    // Labels come in timeline order whatever the file order.
    ASSERT_EQ(t->labels.size(), 2u);
    EXPECT_EQ(t->labels[0].name, "open");
    EXPECT_EQ(t->labels[1].name, "shut");

    EXPECT_EQ(placed(*t, 1, "leaf"), nullptr);
    // Linear in-betweens of x and alpha; the rotation arrives with the keyframe.
    struct Row {
        // The tween runs over 6 - 2 = 4 steps, so each frame adds 100 / 4 = 25 to x and 1 / 4 to
        // alpha: frame 3 has 25 and 0.25. Frame 7 has no keyframe and holds the values of frame 6.
        int frame;
        double x, alpha;
    } rows[] = {{2, 0, 0}, {3, 25, 0.25}, {4, 50, 0.5}, {5, 75, 0.75}, {6, 100, 1}, {7, 100, 1}};
    for (auto& r : rows) {
        const FramePlacement* p = placed(*t, r.frame, "leaf");
        ASSERT_NE(p, nullptr) << "frame " << r.frame;
        EXPECT_NEAR(p->matrix.tx, r.x, 1e-9) << "frame " << r.frame;
        EXPECT_NEAR(p->alpha, r.alpha, 1e-9) << "frame " << r.frame;
    }
    // Rotation is tweened as well: 40 degrees over 4 steps is 10 a frame, so frame 5 stands at 30.
    // With no scaling, b of the matrix is the sine of that angle.
    EXPECT_NEAR(placed(*t, 5, "leaf")->matrix.b, std::sin(30 * M_PI / 180), 1e-9);
    // Frame 8 keeps frame 6's properties and changes y only.
    EXPECT_NEAR(placed(*t, 8, "leaf")->matrix.tx, 100, 1e-9);
    EXPECT_NEAR(placed(*t, 8, "leaf")->matrix.ty, 5, 1e-9);

    // One object from frame 2 to 8; "new" starts another on frame 9.
    int id = placed(*t, 2, "leaf")->placementId;
    for (int f = 3; f <= 8; ++f)
        EXPECT_EQ(placed(*t, f, "leaf")->placementId, id);
    EXPECT_NE(placed(*t, 9, "leaf")->placementId, id);
    // Each inline shape is a symbol of its own, so the mark changes object on frame 4.
    EXPECT_NE(placed(*t, 3, "mark")->symbol, placed(*t, 4, "mark")->symbol);
    // The symbol made for an inline shape can be looked up by its name, although symbolNames()
    // leaves it out.
    EXPECT_TRUE(lib.has(placed(*t, 3, "mark")->symbol));
    // Depth follows the layer order: background first.
    EXPECT_EQ(t->frames[5].front().name, "_bg");
    // A lower depth lies further back, so the layer listed first gets the smaller number.
    EXPECT_LT(placed(*t, 6, "_bg")->depth, placed(*t, 6, "leaf")->depth);
    // Inline parts are not listed as symbols of the art.
    EXPECT_EQ(lib.symbolNames(), (std::vector<std::string>{"Door", "Plank"}));
}

// Without "frames", the length is the highest frame used: 7 for A, where even an empty keyframe
// counts, and 12 for B, which has a label and no layers. C uses no frame and still gets one.
TEST(SymbolTimeline, FrameCountDefaultsToTheLastKeyframeOrLabel)
{
    SymbolLibrary lib;
    lib.loadText(art(R"(
      "A": { "kind": "clip", "layers": [ { "keyframes": [ { "frame": 1, "symbol": "S" }, { "frame": 7, "empty": true } ] } ] },
      "B": { "kind": "clip", "labels": { "end": 12 } },
      "C": { "kind": "clip" },
      "S": { "kind": "shape", "draw": [] })"),
                 "counts.json");
    EXPECT_EQ(lib.timelineOf("A")->totalFrames, 7);
    EXPECT_EQ(lib.timelineOf("B")->totalFrames, 12);
    EXPECT_EQ(lib.timelineOf("C")->totalFrames, 1);
    EXPECT_TRUE(lib.timelineOf("A")->frames[6].empty());
}

TEST(SymbolTimeline, ClipsPlayTheirArt)
{
    SymbolLibrary lib;
    lib.loadText(art(kDoor), "door.json");
    Ref<MovieClip> door = lib.createClip("Door");
    EXPECT_EQ(door->totalFrames(), 10);
    EXPECT_NE(door->findChild<Shape>("_bg"), nullptr);
    // A new clip stands on frame 1, where the leaf layer has its empty keyframe.
    EXPECT_EQ(door->getChildByName("leaf"), nullptr);
    door->gotoAndStop("open");
    auto* leaf = door->findChild<Shape>("leaf");
    ASSERT_NE(leaf, nullptr);
    door->gotoAndStop(4);
    // Comparing pointers shows that the shape made on frame 2 is moved, not rebuilt. References
    // held to an editor child rely on this while the playhead stays within one placement.
    EXPECT_EQ(door->findChild<Shape>("leaf"), leaf);
    EXPECT_NEAR(leaf->x(), 50, 1e-9);
    EXPECT_NEAR(leaf->alpha(), 0.5, 1e-9);
    // The bounds are in the shape's own coordinates, so the tweened x of 50 does not shift them.
    EXPECT_EQ(leaf->graphics().bounds(), (Rect{0, 0, 40, 80}));
}

TEST(SymbolKinds, ShapesBitmapsAndTextFields)
{
    TempDir dir;
    // The fill is opaque, and the pixel at (2, 1) gets alpha 0x80 so that the check below can tell
    // whether transparency survives the PNG round trip.
    auto png = BitmapData::create(3, 2, true, 0xff10ff20);
    png->setPixel32(2, 1, 0x80ffffff);
    auto bytes = png->encodePNG();
    dir.write("images/mark.png", std::string(bytes.begin(), bytes.end()));

    SymbolLibrary lib;
    // The last argument of loadText is the directory against which "images/mark.png" is resolved.
    lib.loadText(art(R"(
      "Dot": { "kind": "shape", "draw": [ { "fill": "#ffffff" }, { "circle": [10, 10, 5] },
                                          { "stroke": "#ff0000", "width": 2 }, { "polygon": [0, 0, 4, 0, 4, 4] } ] },
      "Mark": { "kind": "bitmap", "file": "images/mark.png" },
      "Sky": { "kind": "bitmap", "width": 4, "height": 11, "fill": "#000000", "gradientTo": "#0000ff" },
      "Card": { "kind": "bitmap", "width": 20, "height": 10, "fill": "#101010", "border": "#ff0000" },
      "Name": { "kind": "text", "width": 200, "height": 30, "size": 18, "color": "#d8d0c0", "bold": true,
                "align": "center", "text": "井戸の声", "autoSize": "none" })"),
                 "kinds.json", dir.path.string());

    auto dot = lib.createAs<Shape>("Dot");
    // A stroke of width 2 reaches 1 to each side of its line. The polygon starts at x = 0, so the
    // bounds start at -1; the circle begins further right, at 10 - 5 = 5.
    EXPECT_NEAR(dot->graphics().bounds().x, -1, 1e-9); // the stroke reaches past the polygon
    EXPECT_EQ(lib.kind("Dot"), SymbolKind::Shape);

    auto mark = lib.createAs<Bitmap>("Mark");
    ASSERT_NE(mark->bitmapData(), nullptr);
    EXPECT_EQ(mark->bitmapData()->getPixel32(0, 0), 0xff10ff20u);
    EXPECT_EQ(mark->bitmapData()->getPixel32(2, 1) >> 24, 0x80u);
    // Timeline bitmaps share the pixels; createBitmapData gives a private copy.
    EXPECT_EQ(lib.createAs<Bitmap>("Mark")->bitmapData(), mark->bitmapData());
    auto copy = lib.createBitmapData("Mark");
    copy->setPixel32(0, 0, 0xff000000);
    EXPECT_EQ(mark->bitmapData()->getPixel32(0, 0), 0xff10ff20u);

    auto sky = lib.createBitmapData("Sky");
    EXPECT_EQ(sky->getPixel(1, 0), 0x000000u);
    EXPECT_EQ(sky->getPixel(1, 10), 0x0000ffu);
    // Eleven rows make row 5 the exact middle: 255 * 5 / 10 = 127.5, rounded up to 128, which is
    // 0x80.
    EXPECT_EQ(sky->getPixel(1, 5), 0x000080u);

    auto card = lib.createBitmapData("Card");
    EXPECT_EQ(card->getPixel(0, 0), 0xff0000u);
    // (19, 9) is the last pixel of the 20 x 10 card, so the border must lie inside the bitmap on
    // the far edges too.
    EXPECT_EQ(card->getPixel(19, 9), 0xff0000u);
    EXPECT_EQ(card->getPixel(10, 5), 0x101010u);

    auto name = lib.createAs<TextField>("Name");
    EXPECT_EQ(name->text(), "井戸の声");
    EXPECT_EQ(name->width(), 200);
    EXPECT_EQ(name->defaultFormat().color, 0xd8d0c0u);
    EXPECT_TRUE(name->defaultFormat().bold);
    EXPECT_EQ(name->defaultFormat().align, TextAlign::Center);
    EXPECT_FALSE(name->selectable());

    // Asking for the wrong kind throws; it does not return null or an empty object.
    EXPECT_THROW(lib.createBitmapData("Dot"), DeveloperError);
    EXPECT_THROW(lib.createClip("Mark"), DeveloperError);
    EXPECT_THROW(lib.createAs<Bitmap>("Dot"), DeveloperError);
}

// The load succeeds because the file exists; the bad bytes come to light in create(). The error
// must still name the art file, so the library has to remember where each symbol came from.
TEST(SymbolKinds, CorruptImageIsReportedWithFileSymbolAndField)
{
    TempDir dir;
    dir.write("bad.png", "not a png at all");
    SymbolLibrary lib;
    lib.loadText(art(R"("Broken": { "kind": "bitmap", "file": "bad.png" })"), "images.json", dir.path.string());
    try {
        lib.create("Broken");
        FAIL() << "no error";
    } catch (const DeveloperError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("images.json"), std::string::npos) << what;
        EXPECT_NE(what.find("symbol 'Broken'"), std::string::npos) << what;
        EXPECT_NE(what.find("field 'file'"), std::string::npos) << what;
    }
}

// a_scene.json uses a symbol from b_parts.json, so references can be checked only once the whole
// directory is read. notes.txt is no JSON and would fail the load if it were not skipped.
TEST(SymbolLoading, DirectoryLoadsEveryArtFileAndResolvesAcrossFiles)
{
    TempDir dir;
    dir.write("b_parts.json", art(R"("Part": { "kind": "shape", "draw": [ { "fill": "#ffffff" }, { "rect": [0, 0, 1, 1] } ] })"));
    dir.write("a_scene.json", art(R"("Scene": { "kind": "clip", "layers": [ { "symbol": "Part", "name": "p" } ] })"));
    dir.write("notes.txt", "not art");
    SymbolLibrary lib;
    lib.loadDirectory(dir.path.string());
    EXPECT_EQ(lib.symbolNames(), (std::vector<std::string>{"Part", "Scene"}));
    EXPECT_NE(lib.createClip("Scene")->getChildByName("p"), nullptr);
    EXPECT_EQ(fs::path(lib.fileOf("Part")).filename(), "b_parts.json");
}

TEST(SymbolLoading, AFailedLoadLeavesTheLibraryAsItWas)
{
    TempDir dir;
    dir.write("good.json", art(R"("Good": { "kind": "shape", "draw": [] })"));
    dir.write("worse.json", art(R"("Other": { "kind": "clip", "layers": [ { "symbol": "Missing" } ] })"));
    SymbolLibrary lib;
    lib.loadText(art(R"("Old": { "kind": "shape", "draw": [] })"), "old.json");
    EXPECT_THROW(lib.loadDirectory(dir.path.string()), DeveloperError);
    // Good was valid in itself, but it came in the same load as the unknown reference in
    // worse.json, so it must not stay behind either.
    EXPECT_EQ(lib.symbolNames(), (std::vector<std::string>{"Old"}));
    // A symbol defined twice names both files.
    try {
        lib.loadText(art(R"("Old": { "kind": "shape", "draw": [] })"), "again.json");
        FAIL() << "no error";
    } catch (const DeveloperError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("again.json"), std::string::npos) << what;
        EXPECT_NE(what.find("old.json"), std::string::npos) << what;
    }
    EXPECT_THROW(lib.loadDirectory((dir.path / "nowhere").string()), DeveloperError);
    EXPECT_THROW(lib.loadFile((dir.path / "nowhere.json").string()), DeveloperError);
}

TEST(SymbolLoading, UnknownSymbolAtRunTimeSuggestsTheNearestName)
{
    SymbolLibrary lib;
    lib.loadText(art(R"("GameScene": { "kind": "clip" })"), "scenes.json");
    try {
        lib.create("GameScen");
        FAIL() << "no error";
    } catch (const DeveloperError& e) {
        EXPECT_NE(std::string(e.what()).find("did you mean 'GameScene'"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(lib.has("GameScen"));
}

// --- the placeholder art -------------------------------------------------------

class PlaceholderArt : public testing::Test {
protected:
    // Runs once for the suite, so the art is read a single time and every test here uses the same
    // library. WELL_SOURCE_DIR must be defined by the build as a string literal.
    static void SetUpTestSuite()
    {
        s_lib = new SymbolLibrary();
        s_lib->loadDirectory(std::string(WELL_SOURCE_DIR) + "/assets/art");
    }
    static void TearDownTestSuite()
    {
        delete s_lib;
        s_lib = nullptr;
    }
    // Renders a clip placed at (x, y) on the stage into the 840 x 1160 work area.
    static Ref<BitmapData> workArea(DisplayObject& o, double x, double y)
    {
        auto holder = Sprite::create();
        holder->addChild(Ref<DisplayObject>(&o));
        o.setPosition(x, y);
        auto bmp = BitmapData::create(840, 1160, false, 0xff00ff00); // green shows what is not covered
        // Shifts the stage by 100 pixels each way, leaving a margin of 100 around a 640 x 960
        // stage. Stage point (320, 480) therefore lands on bitmap pixel (420, 580), which the
        // curtain test reads as the middle.
        bmp->draw(*holder, Matrix::translation(100, 100));
        // Detaches the clip so that the next call can place the same object in a fresh holder.
        holder->removeChild(&o);
        return bmp;
    }
    static SymbolLibrary* s_lib;
};
SymbolLibrary* PlaceholderArt::s_lib = nullptr;

TEST_F(PlaceholderArt, CurtainCoversTheWorkAreaWhenShutAndNothingWhenOpen)
{
    Ref<MovieClip> curtain = s_lib->createClip("Loading");
    ASSERT_GE(curtain->totalFrames(), 18);
    for (int frame : {10, 11}) {
        curtain->gotoAndStop(frame);
        auto bmp = workArea(*curtain, 320, 480);
        // The grid ends at x = 820 and y = 1131, so the far corner is checked separately after the
        // loop.
        for (int y = 0; y < 1160; y += 29)
            for (int x = 0; x < 840; x += 20)
                ASSERT_NE(bmp->getPixel(x, y), 0x00ff00u) << "frame " << frame << " leaves (" << x << ", " << y << ") open";
        ASSERT_NE(bmp->getPixel(839, 1159), 0x00ff00u);
    }
    for (int frame : {2, 18}) {
        curtain->gotoAndStop(frame);
        auto bmp = workArea(*curtain, 320, 480);
        EXPECT_EQ(bmp->getPixel(420, 580), 0x00ff00u) << "frame " << frame << " should be open";
        EXPECT_EQ(bmp->getPixel(420, 10), 0x00ff00u) << "frame " << frame;
    }
    // Half-way through closing the middle is still open and the edges are covered.
    curtain->gotoAndStop(6);
    auto bmp = workArea(*curtain, 320, 480);
    EXPECT_NE(bmp->getPixel(420, 10), 0x00ff00u);
    EXPECT_NE(bmp->getPixel(420, 1150), 0x00ff00u);
}

TEST_F(PlaceholderArt, StartSceneIsADarkScreenWithItsTitle)
{
    Ref<MovieClip> start = s_lib->createClip("StartScene");
    auto* title = start->child<TextField>("title_txt");
    EXPECT_EQ(title->text(), "霞野の祠");
    auto bmp = workArea(*start, 0, 0);
    // Dark everywhere at the corners, covered over the whole work area.
    for (auto [x, y] : {std::pair{0, 0}, {839, 0}, {0, 1159}, {839, 1159}, {420, 300}}) {
        uint32_t c = bmp->getPixel(x, y);
        // Green left from the background would mean a hole in the scene, which the brightness
        // limit below would report less plainly.
        EXPECT_NE(c, 0x00ff00u);
        // The three channels together must stay below 180, an average of 60 each.
        EXPECT_LT(((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff), 3u * 60) << std::hex << c;
    }
    // The title is drawn in light ink somewhere on its line.
    int light = 0;
    // Rows 620 to 719 are stage rows 520 to 619. Taking each third row gives 34 rows of 640
    // pixels; more than 50 of these samples must be bright, so a few stray pixels do not pass for
    // a title.
    for (int x = 100; x < 740; ++x)
        for (int y = 620; y < 720; y += 3)
            light += ((bmp->getPixel(x, y) >> 8) & 0xff) > 150;
    EXPECT_GT(light, 50);
}

// Visiting each frame also builds the children that enter later, so a part that fails only on
// frame 9, say, is found. Inline parts are not in symbolNames() and are reached through the clips
// that place them.
TEST_F(PlaceholderArt, EverySymbolCanBeMade)
{
    for (auto& name : s_lib->symbolNames()) {
        Ref<DisplayObject> o = s_lib->create(name);
        EXPECT_TRUE(o) << name;
        if (auto* clip = dynamic_cast<MovieClip*>(o.get()))
            for (int f = 1; f <= clip->totalFrames(); ++f)
                clip->gotoAndStop(f);
    }
}

} // namespace
