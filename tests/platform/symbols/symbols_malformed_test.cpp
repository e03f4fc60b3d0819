// Broken art files: each snippet must give a DeveloperError that names the
// file, the symbol and the field, and must leave the library untouched.
#include "platform/core/Error.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat;

namespace {

// Feeds broken art text to SymbolLibrary::loadText and checks both the error and what the library
// holds afterwards. A table of rows drives one parameterised test: a row carries the broken text
// and the symbol, field and message part that its error must contain, and the test body looks for
// them in the text of the caught DeveloperError. A valid symbol loaded beforehand shows whether
// the failed load changed anything. A second test cuts one valid file at successive lengths and
// expects that no cut leaves its symbol behind. The tests share only constant data, and each
// builds its own library.
struct Broken {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Not owned: it points at a string literal or into one of the constant strings above the
    // table, which live as long as the program.
    const char* json;    // the whole file
    const char* symbol;  // "" when the error is outside any symbol
    // A path from the symbol inwards, with list positions counted from 0, such as
    // layers[0].keyframes[1].x; outside any symbol it is a top-level key such as format.
    const char* field;   // "" when the error is about the symbol as a whole
    const char* message; // a part of the explanation
};

// A shape every snippet may place.
#define DOT R"("Dot": { "kind": "shape", "draw": [ { "fill": "#ffffff" }, { "rect": [0, 0, 1, 1] } ] })"
// Built by joining adjacent string literals, so the argument must itself be a literal holding one
// or more symbol entries without a trailing comma. The comma after Dot is added here, and the
// final braces close the symbol list and the file.
#define FILE_OF(symbols) R"({"format": 1, "symbols": {)" DOT "," symbols "}}"

// A file name longer than any file system takes (255 bytes), which cannot even be looked up.
const std::string kTooLongName = std::string(300, 'p') + ".png";
// Written out instead of using FILE_OF, because kTooLongName (300 + 4 = 304 bytes) is a
// std::string and cannot take part in literal joining. It must stay above kBroken: the table
// stores its c_str(), and globals in one source file are initialised from top to bottom.
const std::string kBitmapNameTooLong =
    R"({"format": 1, "symbols": {)" DOT R"(, "Sky": { "kind": "bitmap", "file": ")" + kTooLongName + R"(" }}})";
// The same over-long name through a text symbol's textFile, where the expected message is "cannot
// read" instead of "no image file".
const std::string kTextFileNameTooLong =
    R"({"format": 1, "symbols": {)" DOT R"(, "Name": { "kind": "text", "textFile": ")" + kTooLongName + R"(" }}})";

// Indices in a field start at 0, while frames and the layer number in a message start at 1: in
// InstanceNameTwiceOnAFrame the field is layers[1].name and "layer 1" means the first layer,
// layers[0]. A conflict is expected at one particular field: FramesTooFew has 5 frames and a label
// on 11, and the error belongs to frames, not to labels.shut. 2E308 is more than a double can hold
// (about 1.8E308), whereas the -1e9 of XFarOffStage is a valid number that only breaks the range.
const Broken kBroken[] = {
    // Syntax and structure.
    {"MissingComma", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot" "x": 1 } ] })"), "Curtain",
     "layers[0].symbol", "JSON parse error"},
    {"TruncatedFile", R"({"format": 1, "symbols": { "Loading": { "kind": "clip", "layers": [ {"symbol": "Dot")",
     "Loading", "layers[0].symbol", "JSON parse error"},
    {"SymbolTwiceInAFile", FILE_OF(R"("Curtain": { "kind": "clip" }, "Curtain": { "kind": "shape", "draw": [] })"),
     "Curtain", "", "duplicate key \"Curtain\""},
    {"FieldTwice", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "x": 1, "x": 2 } ] })"),
     "Curtain", "layers[0].x", "duplicate key"},
    {"NumberOverflow", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "x": 2E308 } ] })"),
     "Curtain", "layers[0].x", "number overflow"},
    {"NoSymbols", R"({"format": 1})", "", "symbols", "missing"},
    {"WrongFormat", R"({"format": 2, "symbols": {}})", "", "format", "unsupported format"},
    {"UnknownTopField", R"({"format": 1, "symbols": {}, "simbols": {}})", "", "simbols", "unknown field"},
    {"SymbolNotAnObject", FILE_OF(R"("Curtain": [1, 2])"), "Curtain", "", "expected an object"},
    {"BadSymbolName", FILE_OF(R"("Bad.Name": { "kind": "clip" })"), "Bad.Name", "", "invalid symbol name"},
    {"MissingKind", FILE_OF(R"("Curtain": { "frames": 3 })"), "Curtain", "kind", "missing"},
    {"UnknownKind", FILE_OF(R"("Curtain": { "kind": "movie" })"), "Curtain", "kind", "unknown kind"},
    // Clips.
    {"FramesNotANumber", FILE_OF(R"("Curtain": { "kind": "clip", "frames": "18" })"), "Curtain", "frames",
     "expected a whole number"},
    {"FramesTooFew", FILE_OF(R"("Curtain": { "kind": "clip", "frames": 5, "labels": { "shut": 11 } })"), "Curtain",
     "frames", "uses frame 11"},
    {"LabelOnFrame0", FILE_OF(R"("Curtain": { "kind": "clip", "labels": { "open": 0 } })"), "Curtain", "labels.open",
     "1 or more"},
    {"LayersNotAList", FILE_OF(R"("Curtain": { "kind": "clip", "layers": { "symbol": "Dot" } })"), "Curtain", "layers",
     "expected an array"},
    {"FieldTypo", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "scalex": 2 } ] })"),
     "Curtain", "layers[0].scalex", "unknown field"},
    {"XNotANumber",
     FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "keyframes": [ { "frame": 1, "symbol": "Dot" }, { "frame": 3, "x": "left" } ] } ] })"),
     "Curtain", "layers[0].keyframes[1].x", "expected a number"},
    {"AlphaOutOfRange", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "alpha": 2 } ] })"),
     "Curtain", "layers[0].alpha", "0..1"},
    {"KeyframesOutOfOrder",
     FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "keyframes": [ { "frame": 4, "symbol": "Dot" }, { "frame": 2, "empty": true } ] } ] })"),
     "Curtain", "layers[0].keyframes[1].frame", "increasing"},
    {"KeyframeBeyondFrames",
     FILE_OF(R"("Curtain": { "kind": "clip", "frames": 3, "layers": [ { "keyframes": [ { "frame": 9, "symbol": "Dot" } ] } ] })"),
     "Curtain", "frames", "uses frame 9"},
    {"TwoContents", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "shape": [] } ] })"),
     "Curtain", "layers[0]", "only one of"},
    {"ContinuesNothing", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "keyframes": [ { "frame": 2, "x": 5 } ] } ] })"),
     "Curtain", "layers[0].keyframes[0]", "there is none"},
    {"TweenIntoEmpty",
     FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "keyframes": [ { "frame": 1, "symbol": "Dot", "tween": true }, { "frame": 5, "empty": true } ] } ] })"),
     "Curtain", "layers[0].keyframes[0].tween", "same object"},
    {"TweenWithoutNextKeyframe",
     FILE_OF(R"("Curtain": { "kind": "clip", "frames": 4, "layers": [ { "symbol": "Dot", "tween": true } ] })"), "Curtain",
     "layers[0].tween", "same object"},
    {"EmptyWithProperties",
     FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "keyframes": [ { "frame": 1, "empty": true, "x": 3 } ] } ] })"),
     "Curtain", "layers[0].keyframes[0].x", "no properties"},
    {"InstanceNameTwiceOnAFrame",
     FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "name": "top" }, { "symbol": "Dot", "name": "top" } ] })"),
     "Curtain", "layers[1].name", "also placed by layer 1"},
    {"ColorAndBrightness",
     FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "brightness": -0.3, "color": {} } ] })"),
     "Curtain", "layers[0].brightness", "not both"},
    {"ColorTransformTypo",
     FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "color": { "redMultiply": 0.5 } } ] })"),
     "Curtain", "layers[0].color.redMultiply", "unknown field"},
    {"XFarOffStage", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "y": -1e9 } ] })"),
     "Curtain", "layers[0].y", "-100000..100000"},
    {"ScaleHuge", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dot", "scaleX": 1e6 } ] })"),
     "Curtain", "layers[0].scaleX", "-1000..1000"},
    // References across symbols.
    {"UnknownSymbol", FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "symbol": "Dott" } ] })"), "Curtain",
     "layers[0].symbol", "unknown symbol 'Dott' (did you mean 'Dot'?)"},
    {"ClipContainsItself",
     FILE_OF(R"("A": { "kind": "clip", "layers": [ { "symbol": "B" } ] },
                "B": { "kind": "clip", "layers": [ { "symbol": "Dot" }, { "symbol": "A" } ] })"),
     "B", "layers[1].symbol", "contains itself (A > B > A)"},
    // Shapes.
    {"ShapeUnknownCommand", FILE_OF(R"("Eye": { "kind": "shape", "draw": [ { "triangle": [0, 0, 1] } ] })"), "Eye",
     "draw[0]", "unknown drawing command \"triangle\""},
    {"ShapeBadColour", FILE_OF(R"("Eye": { "kind": "shape", "draw": [ { "fill": "#12345" } ] })"), "Eye", "draw[0].fill",
     "expected a colour"},
    {"ShapeRectTooShort", FILE_OF(R"("Eye": { "kind": "shape", "draw": [ { "rect": [0, 0, 10] } ] })"), "Eye",
     "draw[0].rect", "4 numbers"},
    {"ShapePolygonOdd", FILE_OF(R"("Eye": { "kind": "shape", "draw": [ { "polygon": [0, 0, 5, 0, 5, 5, 1] } ] })"), "Eye",
     "draw[0].polygon", "even count"},
    {"ShapePathBadToken", FILE_OF(R"("Eye": { "kind": "shape", "draw": [ { "path": "M 0 0 C 1 1" } ] })"), "Eye",
     "draw[0].path", "unknown command \"C\""},
    {"ShapeEllipseHuge", FILE_OF(R"("Eye": { "kind": "shape", "draw": [ { "ellipse": [0, 0, 1e52, 4] } ] })"), "Eye",
     "draw[0].ellipse[2]", "-100000..100000"},
    {"ShapePathFarPoint", FILE_OF(R"("Eye": { "kind": "shape", "draw": [ { "path": "M 0 0 L 3e7 1" } ] })"), "Eye",
     "draw[0].path", "-100000..100000"},
    {"ShapeStrokeHuge", FILE_OF(R"("Eye": { "kind": "shape", "draw": [ { "stroke": "#ffffff", "width": 1e12 } ] })"),
     "Eye", "draw[0].width", "-100000..100000"},
    {"InlineShapeError",
     FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "shape": [ { "circle": [0, 0, -4] } ] } ] })"), "Curtain",
     "layers[0].shape[0].circle", "radius"},
    // Bitmaps and text.
    {"BitmapWithoutSize", FILE_OF(R"("Sky": { "kind": "bitmap", "fill": "#000000" })"), "Sky", "width", "missing"},
    {"BitmapTooLarge", FILE_OF(R"("Sky": { "kind": "bitmap", "width": 10, "height": 99999 })"), "Sky", "height", "1..4096"},
    {"BitmapMissingFile", FILE_OF(R"("Sky": { "kind": "bitmap", "file": "no/such.png" })"), "Sky", "file",
     "no image file"},
    {"BitmapFileNameTooLong", kBitmapNameTooLong.c_str(), "Sky", "file", "no image file"},
    {"BitmapFileAndFill", FILE_OF(R"("Sky": { "kind": "bitmap", "file": "x.png", "fill": "#000000" })"), "Sky", "fill",
     "unknown field"},
    {"TextAndHtml", FILE_OF(R"("Name": { "kind": "text", "text": "a", "htmlText": "<b>a</b>" })"), "Name", "htmlText",
     "not both"},
    {"TextFileMissing", FILE_OF(R"("Name": { "kind": "text", "textFile": "no/such.txt" })"), "Name", "textFile",
     "cannot read"},
    {"TextFileNameTooLong", kTextFileNameTooLong.c_str(), "Name", "textFile", "cannot read"},
    {"TextFileAndText", FILE_OF(R"("Name": { "kind": "text", "text": "a", "textFile": "a.txt" })"), "Name", "textFile",
     "not two of them"},
    {"TextBadAutoSize", FILE_OF(R"("Name": { "kind": "text", "autoSize": "grow" })"), "Name", "autoSize",
     "none, left, center or right"},
    {"TextLetterSpacingHuge", FILE_OF(R"("Name": { "kind": "text", "letterSpacing": 1e40 })"), "Name", "letterSpacing",
     "-1000..1000"},
    {"InlineTextBadSize",
     FILE_OF(R"("Curtain": { "kind": "clip", "layers": [ { "name": "t", "text": { "size": 0 } } ] })"), "Curtain",
     "layers[0].text.size", "1..500"},
};

// Empty because the test needs nothing from a fixture except GetParam().
class MalformedArt : public testing::TestWithParam<Broken> {};

// Runs once per row of kBroken. An exception of a type other than DeveloperError is not caught
// here, so GoogleTest reports it as a failure of that row.
TEST_P(MalformedArt, NamesFileSymbolAndField)
{
    const Broken& b = GetParam();
    SymbolLibrary lib;
    // The library must hold something before the bad load. With an empty one, a load that wiped
    // existing symbols on failure would go unnoticed.
    lib.loadText(R"({"format": 1, "symbols": { "Kept": { "kind": "clip" } }})", "kept.json");
    try {
        lib.loadText(b.json, "art/broken.json");
        // Reached only if loadText returned normally. FAIL() also leaves the test function, so the
        // check of the symbol names below is not run for such a row.
        FAIL() << "no error for " << b.json;
    } catch (const DeveloperError& e) {
        const std::string what = e.what();
        // rfind with position 0 can match only at the very start, so this is a "starts with" test:
        // the file name must open the message, not merely occur in it.
        EXPECT_EQ(what.rfind("art/broken.json: ", 0), 0u) << what;
        // Looks at the first character: "" starts with the terminating zero and counts as false.
        // The quotes in the searched text keep a longer symbol name from matching a shorter one.
        if (*b.symbol) {
            EXPECT_NE(what.find("symbol '" + std::string(b.symbol) + "'"), std::string::npos) << what;
        } else {
            // The rows for a missing symbol list, a wrong format and an unknown top-level key come
            // here; blaming some symbol for them would mislead whoever has to correct the file.
            EXPECT_EQ(what.find("symbol '"), std::string::npos) << what;
        }
        // A row without a field skips this check, and its message text below has to identify the
        // problem.
        if (*b.field) {
            EXPECT_NE(what.find("field '" + std::string(b.field) + "'"), std::string::npos) << what;
        }
        EXPECT_NE(what.find(b.message), std::string::npos) << what;
    }
    // Compares the whole list, not just the presence of Kept. FILE_OF puts the valid Dot ahead of
    // the broken entry, so a loader that added symbols one by one would leave Dot here as well and
    // fail.
    EXPECT_EQ(lib.symbolNames(), (std::vector<std::string>{"Kept"})) << "a failed load must change nothing";
}

// The lambda names tests after their rows, giving
// Art/MalformedArt.NamesFileSymbolAndField/MissingComma where GoogleTest would otherwise use a
// running number.
INSTANTIATE_TEST_SUITE_P(Art, MalformedArt, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// A plain TEST that does not use the fixture class. Its suite is MalformedArt, separate from the
// Art/MalformedArt suite of the table.
TEST(MalformedArt, ArbitraryBytesNeverCrash)
{
    // Every prefix of a valid file is an incomplete file; none may crash or load half.
    const std::string good = R"({"format": 1, "symbols": { "A": { "kind": "clip", "frames": 3, "labels": { "x": 2 },
        "layers": [ { "keyframes": [ { "frame": 1, "shape": [ { "fill": "#ff0000" }, { "path": "M 0 0 L 4 4 Z" } ] } ] } ] } }})";
    // Goes from the empty string (n = 0) to the text without its last brace (n = size - 1). The
    // complete text is left out because it must load.
    for (size_t n = 0; n < good.size(); ++n) {
        // A fresh library per cut, so that has("A") below speaks of this cut alone.
        SymbolLibrary lib;
        try {
            lib.loadText(good.substr(0, n), "cut.json");
        } catch (const DeveloperError& e) {
            // Checked only when a cut raises an error. The loop does not itself demand one; the
            // requirement on every cut is the has("A") check that follows.
            EXPECT_EQ(std::string(e.what()).rfind("cut.json: ", 0), 0u) << e.what();
        }
        EXPECT_FALSE(lib.has("A")) << "prefix of " << n << " bytes loaded";
    }
    // The control for the loop: if the complete text did not load either, the cuts would be
    // rejected for some other mistake in it and would prove nothing about truncation.
    SymbolLibrary lib;
    lib.loadText(good, "whole.json");
    EXPECT_TRUE(lib.has("A"));
}

} // namespace
