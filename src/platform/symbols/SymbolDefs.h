#pragma once
// What the art files say about each symbol, after parsing: the symbol
// library's private model (the file format is in docs/art-format.md).
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/display/MovieClip.h"
#include "platform/render/BitmapData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

enum class SymbolKind { Clip, Shape, Bitmap, Text };

const char* kindName(SymbolKind k);

/** One drawing command of a shape symbol. */
struct ShapeCommand {
    enum class Op { Fill, EndFill, Stroke, Rect, RoundRect, Circle, Ellipse, MoveTo, LineTo, CurveTo, Close };
    Op op;
    double v[6] = {0, 0, 0, 0, 0, 0};
    uint32_t color = 0;
};

/** A symbol referenced from a clip's placement, kept with where it was written (for errors). */
struct SymbolReference {
    std::string symbol;
    std::string field;
};

struct ClipDef {
    std::shared_ptr<const Timeline> timeline;
    std::vector<SymbolReference> references; // every symbol its frames place
};

struct ShapeDef {
    std::vector<ShapeCommand> commands;
};

struct BitmapDef {
    // Either a PNG file...
    std::string file; // absolute or relative to the working directory, resolved at load
    // ...or a generated placeholder.
    int width = 0, height = 0;
    bool transparent = false;
    uint32_t fill = 0xff000000;                  // straight 0xAARRGGBB
    std::optional<uint32_t> gradientTo;          // vertical (or horizontal) gradient from fill to this
    bool horizontal = false;
    std::optional<uint32_t> border;              // a 2-pixel frame
    std::string label;                           // centred text
    uint32_t labelColor = 0xffffffff;
    double labelSize = 0;                        // 0: chosen from the size
    bool smoothing = false;
    mutable Ref<BitmapData> master;              // decoded or drawn once, shared by timeline Bitmaps
};

/** A text field as the editor lays it out. */
struct TextDef {
    double width = 100, height = 20;
    std::string font = "_sans";
    double size = 12;
    uint32_t color = 0xffffff;
    bool bold = false, kerning = false;
    std::string align = "left";
    double leading = 0, letterSpacing = 0;
    std::string text;     // plain text, or
    std::string htmlText; // HTML text (one of the two)
    bool multiline = false, wordWrap = false;
    std::string autoSize = "none";
    bool selectable = false;
    bool border = false;
    uint32_t borderColor = 0;
    bool background = false;
    uint32_t backgroundColor = 0;
};

struct SymbolDef {
    std::string name;
    std::string file;
    SymbolKind kind = SymbolKind::Clip;
    ClipDef clip;
    ShapeDef shape;
    BitmapDef bitmap;
    TextDef text;
};

} // namespace plat
