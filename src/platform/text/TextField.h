#pragma once
// A text field: a box holding plain or HTML-styled text, laid out with Pango.
//
// Characters are counted in UTF-16 units throughout (length, formats,
// getCharBoundaries), as the game counts them; a character outside the BMP
// counts 2. Line breaks are stored and read back as '\r' ("\n", "\r\n" and "\r"
// all count as one break). htmlText has one canonical form (see HtmlText.h),
// so reading it, setting it back and reading again gives the same string.
//
// Geometry follows the original runtime: the box is width x height at the
// origin; text starts 2 px inside it (the gutter), so textWidth/textHeight
// exclude the gutter while width/height include it. Text is clipped to the box.
// The layout is shaped once per change of text, format or (when wrapping)
// width, and re-used for every metric query and paint.
//
// Colour transforms and alpha of the field are applied by the renderer.
#include "platform/core/Ref.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class TextFieldType { Dynamic, Input };

class TextField : public DisplayObject {
public:
    /** Space between the box and the text on each side. */
    static constexpr double kGutter = 2;

    static Ref<TextField> create() { return adopt(new TextField()); }
    ~TextField() override;

    // --- box ------------------------------------------------------------------
    /**
     * The box in the field's own units (100 x 100 at first). Setting it resizes
     * the box; it does not scale the text. These hide DisplayObject::width/height,
     * which through a DisplayObject pointer still give the box in the parent's space.
     */
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setWidth(double w);
    void setHeight(double h);

    // --- content --------------------------------------------------------------
    /** Plain text, UTF-8, breaks as '\r'. */
    std::string text() const;
    /** Replaces the text; every character takes the default text format. */
    void setText(std::string_view utf8);
    /** Appends text in the default text format. */
    void appendText(std::string_view utf8);
    /** The canonical markup of the text and its formats. */
    std::string htmlText() const;
    /** Replaces text and formats from markup; characters outside tags take the default text format. Never fails. */
    void setHtmlText(std::string_view markup);
    /** Length in UTF-16 units. */
    int length() const { return m_content.length(); }
    /** The text with its per-character formats. */
    const StyledText& styledText() const { return m_content; }

    // --- formats ----------------------------------------------------------------
    /** The format new text takes (set text, appended text, markup outside tags). */
    const CharFormat& defaultFormat() const { return m_default; }
    TextFormat defaultTextFormat() const { return TextFormat::of(m_default); }
    /** Changes the set fields of the default format; existing text keeps its formats. */
    void setDefaultTextFormat(const TextFormat& f);
    /**
     * Applies the set fields of f to [begin, end) (UTF-16). begin = end = -1: the
     * whole text; end = -1: the one character at begin. align and leading apply to
     * whole paragraphs. Throws DeveloperError for a range outside the text.
     */
    void setTextFormat(const TextFormat& f, int begin = -1, int end = -1);
    /** The fields uniform over [begin, end) (same index rules); the default format for empty text. */
    TextFormat getTextFormat(int begin = -1, int end = -1) const;

    // --- settings ---------------------------------------------------------------
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool v);
    /** Kept for copying and for input fields; breaks in the text show either way. */
    bool multiline() const { return m_multiline; }
    void setMultiline(bool v) { m_multiline = v; }
    /**
     * None keeps the box. Otherwise the height fits the text and, without word
     * wrap, so does the width, the box growing from its left edge (Left), its
     * centre (Center: x moves) or its right edge (Right: x moves).
     */
    AutoSize autoSize() const { return m_autoSize; }
    void setAutoSize(AutoSize a);
    bool selectable() const { return m_selectable; }
    void setSelectable(bool v) { m_selectable = v; }
    /** Input fields are not editable yet; the type is kept for copying. */
    TextFieldType type() const { return m_type; }
    void setType(TextFieldType t) { m_type = t; }
    bool border() const { return m_border; }
    void setBorder(bool v);
    uint32_t borderColor() const { return m_borderColor; }
    void setBorderColor(uint32_t rgb);
    bool background() const { return m_background; }
    void setBackground(bool v);
    uint32_t backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(uint32_t rgb);
    /** Copies box size, default format and every setting above (not text, transform or name). */
    void copySettingsFrom(const TextField& other);

    // --- metrics (pixels, the field's own units) -----------------------------------
    /** Width of the widest line, without the gutter. */
    double textWidth() const;
    /** Height of all lines (line spacing included), without the gutter. An empty field has one line. */
    double textHeight() const;
    int numLines() const;
    /** UTF-16 offset of the first character of a line, its length (including its break) and its text. */
    int getLineOffset(int line) const;
    int getLineLength(int line) const;
    std::string getLineText(int line) const;
    /** The line holding a character; -1 when the index is outside the text. */
    int getLineIndexOfChar(int index) const;
    /** Box of the character at a UTF-16 index, in field coordinates (gutter included); nullopt outside the text. */
    std::optional<Rect> getCharBoundaries(int index) const;
    /** UTF-16 index of the character under a point in field coordinates; -1 when none. */
    int getCharIndexAtPoint(double x, double y) const;

    // --- display hooks --------------------------------------------------------------
    Rect contentBounds() const override;
    bool hitContent(Point local, bool shapeFlag) const override;
    void paintContent(cairo_t* cr) const override;

    /** Times the layout was shaped (for tests and benchmarks of the cache). */
    uint64_t shapeCount() const { return m_layout.shapeCount(); }

protected:
    TextField();

private:
    /** (-1, -1): the whole text; end -1: the one character at begin. Throws naming op when outside the text. */
    void resolveRange(const char* op, int& begin, int& end) const;
    void setContent(StyledText&& content);
    void changed(bool reshape);
    void applyAutoSize();
    const TextLayout& layout() const;
    /** Horizontal shift of a line for the paragraph alignment. */
    double lineShift(int line) const;
    const CharFormat& paragraphFormat() const;
    void checkLine(int line) const;

    StyledText m_content;
    CharFormat m_default;
    double m_width = 100, m_height = 100;
    bool m_wordWrap = false;
    bool m_multiline = false;
    AutoSize m_autoSize = AutoSize::None;
    bool m_selectable = true;
    TextFieldType m_type = TextFieldType::Dynamic;
    bool m_border = false;
    uint32_t m_borderColor = 0x000000;
    bool m_background = false;
    uint32_t m_backgroundColor = 0xFFFFFF;

    mutable TextLayout m_layout;
    mutable bool m_dirty = true;
};

} // namespace plat
