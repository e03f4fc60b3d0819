/*
 * Turns the JSON text of one art file into a flat list of symbol definitions, filling only the
 * part of each definition that matches its kind. The entry point checks the top level, then hands
 * each member of "symbols" to the parser for its kind; clips may add further definitions for
 * symbols written inline. Every check goes through a node that knows its file, symbol and field
 * path, and a failed check does not return, so later lines can rely on what was checked above
 * them. No list comes back from a file with an error in it.
 */
#include "platform/symbols/ArtParser.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace plat {

const char* kindName(SymbolKind k)
{
    // Without a default label, compilers can warn when a new enumerator has no case here; the
    // return after the switch covers values outside the enum.
    switch (k) {
    case SymbolKind::Clip: return "clip";
    case SymbolKind::Shape: return "shape";
    case SymbolKind::Bitmap: return "bitmap";
    case SymbolKind::Text: return "text";
    }
    return "?";
}

namespace {

// The limit of 200 counts bytes, so a name in three-byte UTF-8 characters can hold 66 of them.
bool validSymbolName(const std::string& s)
{
    if (s.empty() || s.size() > 200)
        return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, compare
    // below 0x21 and be refused like spaces and control characters.
    for (char c : s)
        if (c == '#' || c == '.' || static_cast<unsigned char>(c) < 0x21)
            return false; // '#' marks inline symbols, '.' would read as an instance path
    return true;
}

} // namespace

std::vector<SymbolDef> parseArtFile(std::string_view text, const std::string& file, const std::string& baseDir)
{
    ArtJson root = parseArtText(text, file);
    ArtNode top(root, file, "");
    top.allowOnly({"format", "symbols"});
    // A file without "format" is accepted and read as format 1.
    if (auto f = top.optionalMember("format"); f && f->integer() != 1)
        f->fail("unsupported format " + f->json().dump() + " (this build reads format 1)");
    ArtNode symbols = top.member("symbols");
    // Must come before the loop: it.key() is valid only when iterating over an object.
    symbols.requireObject();

    std::vector<SymbolDef> out;
    for (auto it = symbols.json().begin(); it != symbols.json().end(); ++it) {
        const std::string& name = it.key();
        ArtNode n(it.value(), file, name);
        if (!validSymbolName(name))
            n.fail("invalid symbol name (no spaces, '#' or '.')");
        n.requireObject();
        std::string kind = n.member("kind").string();
        SymbolDef def;
        def.name = name;
        def.file = file;
        // Fresh for each symbol, so inline definitions stay with the clip that holds them.
        std::vector<SymbolDef> inlineDefs;
        if (kind == "clip") {
            def.kind = SymbolKind::Clip;
            def.clip = parseClip(n, inlineDefs);
        } else if (kind == "shape") {
            n.allowOnly({"kind", "draw"});
            def.kind = SymbolKind::Shape;
            def.shape.commands = parseShapeCommands(n.member("draw"));
        } else if (kind == "bitmap") {
            def.kind = SymbolKind::Bitmap;
            def.bitmap = parseBitmap(n, baseDir);
        } else if (kind == "text") {
            def.kind = SymbolKind::Text;
            def.text = parseText(n, baseDir);
        } else {
            // Does not return, so a definition still carrying its default kind is never added to
            // the list.
            n.failAt("kind", "unknown kind \"" + kind + "\" (clip, shape, bitmap or text)");
        }
        // The clip goes in before its inline symbols: clip A with two inline shapes, followed by
        // shape B, gives A, the two shapes, then B.
        out.push_back(std::move(def));
        for (auto& d : inlineDefs)
            out.push_back(std::move(d));
    }
    return out;
}

BitmapDef parseBitmap(const ArtNode& n, const std::string& baseDir)
{
    BitmapDef b;
    // Read before the branch because both forms, image file and generated placeholder, accept it.
    b.smoothing = n.boolean("smoothing", false);
    if (n.has("file")) {
        n.allowOnly({"kind", "file", "smoothing"});
        std::string rel = n.member("file").string();
        // An absolute "file" replaces baseDir altogether; that is how the path operator / joins.
        std::filesystem::path p = std::filesystem::path(baseDir) / rel;
        std::error_code error; // a name the file system cannot even look up (too long, ...) is no file either
        if (rel.empty() || !std::filesystem::is_regular_file(p, error))
            n.failAt("file", "no image file \"" + p.string() + "\"" + (error ? " (" + error.message() + ")" : ""));
        b.file = p.string();
        // Width and height stay 0 here, as the image is not opened during parsing.
        return b;
    }
    n.allowOnly({"kind", "width", "height", "fill", "alpha", "gradientTo", "horizontal", "border", "label",
                 "labelColor", "labelSize", "transparent", "smoothing"});
    b.width = n.member("width").integer();
    b.height = n.member("height").integer();
    if (b.width < 1 || b.width > 4096)
        n.failAt("width", "must be 1..4096");
    if (b.height < 1 || b.height > 4096)
        n.failAt("height", "must be 1..4096");
    b.transparent = n.boolean("transparent", false);
    double alpha = n.number("alpha", 1);
    if (alpha < 0 || alpha > 1)
        n.failAt("alpha", "must be 0..1");
    // Adding 0.5 rounds to nearest: alpha 0.5 gives 128, so the default fill becomes 0x80202028.
    // Without "transparent", alpha is still range-checked but the fill is opaque.
    uint32_t a = b.transparent ? static_cast<uint32_t>(alpha * 255 + 0.5) : 255;
    b.fill = (a << 24) | n.color("fill", 0x202028);
    // Both ends of the gradient share one alpha; only the colour changes between them.
    if (n.has("gradientTo"))
        b.gradientTo = (a << 24) | n.member("gradientTo").color();
    b.horizontal = n.boolean("horizontal", false);
    // Border and label colours get full alpha even on a transparent bitmap.
    if (n.has("border"))
        b.border = 0xff000000u | n.member("border").color();
    b.label = n.string("label", "");
    b.labelColor = 0xff000000u | n.color("labelColor", 0xffffff);
    b.labelSize = n.number("labelSize", 0);
    if (b.labelSize < 0 || b.labelSize > 500)
        n.failAt("labelSize", "must be 0..500");
    return b;
}

TextDef parseText(const ArtNode& n, const std::string& baseDir)
{
    n.allowOnly({"kind", "width", "height", "font", "size", "color", "bold", "kerning", "align", "leading",
                 "letterSpacing", "text", "htmlText", "textFile", "multiline", "wordWrap", "autoSize", "selectable", "border",
                 "borderColor", "background", "backgroundColor"});
    TextDef t;
    // Passing the field's own value as fallback keeps the defaults in TextDef, so a text without a
    // size is 100 by 20.
    t.width = n.number("width", t.width);
    t.height = n.number("height", t.height);
    if (t.width <= 0 || t.width > 10000)
        n.failAt("width", "must be above 0");
    if (t.height <= 0 || t.height > 10000)
        n.failAt("height", "must be above 0");
    t.font = n.string("font", t.font);
    t.size = n.number("size", t.size);
    if (t.size <= 0 || t.size > 500)
        n.failAt("size", "must be 1..500");
    t.color = n.color("color", t.color);
    t.bold = n.boolean("bold", false);
    t.kerning = n.boolean("kerning", false);
    t.align = n.string("align", "left");
    if (t.align != "left" && t.align != "center" && t.align != "right" && t.align != "justify")
        n.failAt("align", "must be left, center, right or justify");
    // The bound applies to both signs, so negative leading and letter spacing down to -1000 are
    // accepted.
    t.leading = n.bounded("leading", 0, 1000);
    t.letterSpacing = n.bounded("letterSpacing", 0, 1000);
    if (n.has("text") && n.has("htmlText"))
        n.failAt("htmlText", "give text or htmlText, not both");
    t.text = n.string("text", "");
    t.htmlText = n.string("htmlText", "");
    if (n.has("textFile")) {
        // Long texts (the master tables) live in files of their own beside the art.
        if (n.has("text") || n.has("htmlText"))
            n.failAt("textFile", "give text, htmlText or textFile, not two of them");
        std::filesystem::path p = std::filesystem::path(baseDir) / n.string("textFile", "");
        // Binary mode keeps the file's bytes, line endings included, as they are.
        std::ifstream in(p, std::ios::binary);
        if (!in)
            n.failAt("textFile", "cannot read " + p.string());
        std::ostringstream all;
        all << in.rdbuf();
        t.text = all.str();
        // rfind with position 0 can match only at the start, making this a prefix test that does
        // not search a long text.
        if (t.text.rfind("\xEF\xBB\xBF", 0) == 0)
            t.text.erase(0, 3); // a byte-order mark is not text
    }
    t.multiline = n.boolean("multiline", false);
    t.wordWrap = n.boolean("wordWrap", false);
    t.autoSize = n.string("autoSize", "none");
    if (t.autoSize != "none" && t.autoSize != "left" && t.autoSize != "center" && t.autoSize != "right")
        n.failAt("autoSize", "must be none, left, center or right");
    t.selectable = n.boolean("selectable", false);
    t.border = n.boolean("border", false);
    t.borderColor = n.color("borderColor", 0);
    t.background = n.boolean("background", false);
    t.backgroundColor = n.color("backgroundColor", 0);
    return t;
}

} // namespace plat
