#pragma once
// One shaped PangoLayout of a styled text, with UTF-16 <-> UTF-8 index
// mapping and per-line geometry. Made on the pinned context of Fonts, so it
// can be drawn onto any cairo_t, under any matrix, without re-shaping.
//
// The layout itself is always left-aligned; callers shift each line for
// centre and right alignment (so that alignment also works without wrapping).
#include "platform/core/Geometry.h"
#include "platform/text/StyledText.h"

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace plat {

class TextLayout {
public:
    struct Line {
        /** [begin, end) in UTF-16 units; end includes the line's break, if any. */
        int begin = 0, end = 0;
        /** Logical extents in layout pixels; baseline is from the layout's top. */
        double x = 0, width = 0, top = 0, height = 0, baseline = 0;
    };

    TextLayout() = default;
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    /**
     * Shapes text. wrapWidth < 0 means no wrapping; otherwise lines break at
     * words, or inside a word that does not fit. emptyFormat serves empty text.
     */
    void shape(const StyledText& text, const CharFormat& emptyFormat, double wrapWidth, bool justify, double leading);

    const std::vector<Line>& lines() const { return m_lines; }
    /** Width of the widest line and height of all lines, in pixels. */
    double width() const { return m_width; }
    double height() const { return m_height; }
    /** Times shape() ran (lets tests check that layouts are cached). */
    uint64_t shapeCount() const { return m_shapeCount; }

    /** Logical box of the character at a UTF-16 index, in layout pixels; line receives its line. */
    Rect charRect(int index16, int* line) const;
    /** Line holding the UTF-16 index. */
    int lineOfChar(int index16) const;
    /** Character index at a point relative to the line's own left edge and the layout top; -1 when off the text. */
    int indexAt(int line, double x, double y) const;
    /** Draws one line with its left end at x and its baseline at baselineY. */
    void paintLine(cairo_t* cr, int line, double x, double baselineY) const;

private:
    int toByte(int index16) const;
    int toIndex16(int byte) const;

    PangoLayout* m_layout = nullptr;
    std::vector<int> m_byteOf; // UTF-16 index -> byte offset, one extra entry for the end
    std::vector<Line> m_lines;
    double m_width = 0, m_height = 0;
    uint64_t m_shapeCount = 0;
};

} // namespace plat
