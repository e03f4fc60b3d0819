/*
 * Shapes styled UTF-16 text with Pango and answers geometry, hit-test and drawing requests from
 * the result. shape() must run first: it builds the UTF-8 text and the offset table, turns the
 * runs into Pango attributes, and records each line's range and extents. The later queries
 * translate indexes through that same table, so the table, the lines and the Pango layout must
 * always come from the same shape() call. Before any shaping the queries return empty results and
 * painting does nothing.
 */
#include "platform/text/TextLayout.h"

#include "platform/text/Fonts.h"
#include "platform/text/Utf.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Pango measures in integer units of 1/PANGO_SCALE pixel, with PANGO_SCALE being 1024: 1.5 pixels
// are 1536 units.
double px(int pangoUnits) { return static_cast<double>(pangoUnits) / PANGO_SCALE; }
int units(double pixels) { return static_cast<int>(std::lround(pixels * PANGO_SCALE)); }

// begin and end are UTF-8 byte offsets, end exclusive. The list takes ownership of the attribute,
// so callers must not free it.
void insert(PangoAttrList* list, PangoAttribute* a, guint begin, guint end)
{
    a->start_index = begin;
    a->end_index = end;
    pango_attr_list_insert(list, a);
}

// The caller owns the returned description and must free it.
PangoFontDescription* describe(const Fonts& fonts, const CharFormat& f)
{
    PangoFontDescription* d = pango_font_description_new();
    std::string family = fonts.familyFor(f.font);
    pango_font_description_set_family(d, family.c_str());
    // An absolute size is in device units, so the context's resolution does not scale it as it
    // would a size in points.
    pango_font_description_set_absolute_size(d, f.size * PANGO_SCALE);
    pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return d;
}

} // namespace

TextLayout::~TextLayout()
{
    if (m_layout)
        g_object_unref(m_layout);
}

void TextLayout::shape(const StyledText& text, const CharFormat& emptyFormat, double wrapWidth, bool justify, double leading)
{
    const Fonts& fonts = Fonts::instance();
    // The layout object is made once and reused; the settings in this block hold for its whole
    // life, while the rest of shape() replaces everything that depends on the text.
    if (!m_layout) {
        m_layout = pango_layout_new(fonts.context());
        // Paragraph direction stays left to right, so that the layout's own alignment never shifts lines.
        pango_layout_set_auto_dir(m_layout, FALSE);
        pango_layout_set_alignment(m_layout, PANGO_ALIGN_LEFT);
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    }
    ++m_shapeCount;

    // UTF-8 text plus the UTF-16 -> byte table; both halves of a surrogate pair map to its first byte.
    const std::u16string& s = text.text();
    std::string utf8;
    utf8.reserve(s.size() * 3);
    m_byteOf.assign(s.size() + 1, 0);
    // Offsets are taken from the output as it grows, so replaced characters stay in step too. For
    // "a", U+1F600, "b" the table becomes 0, 1, 1, 5, 6, the last entry being the end of the text.
    for (size_t i = 0; i < s.size(); ++i) {
        m_byteOf[i] = static_cast<int>(utf8.size());
        if (utf::isHighSurrogate(s[i]) && i + 1 < s.size() && utf::isLowSurrogate(s[i + 1])) {
            m_byteOf[i + 1] = m_byteOf[i];
            utf8 += utf::toUtf8(std::u16string_view(s).substr(i, 2));
            ++i;
        } else if (s[i] == 0) {
            utf::appendUtf8(utf8, utf::kReplacement); // Pango rejects text holding a NUL
        } else {
            utf8 += utf::toUtf8(std::u16string_view(s).substr(i, 1));
        }
    }
    m_byteOf[s.size()] = static_cast<int>(utf8.size());

    PangoFontDescription* base = describe(fonts, emptyFormat);
    pango_layout_set_font_description(m_layout, base);
    pango_font_description_free(base);

    PangoAttrList* attrs = pango_attr_list_new();
    const auto& runs = text.runs();
    for (size_t r = 0; r < runs.size(); ++r) {
        const CharFormat& f = runs[r].format;
        guint b = static_cast<guint>(m_byteOf[runs[r].begin]);
        // The last run also covers the empty line after a final break.
        guint e = r + 1 == runs.size() ? PANGO_ATTR_INDEX_TO_TEXT_END : static_cast<guint>(m_byteOf[runs[r].end]);
        PangoFontDescription* d = describe(fonts, f);
        insert(attrs, pango_attr_font_desc_new(d), b, e);
        pango_font_description_free(d);
        // Pango colour channels have 16 bits; multiplying by 257 maps 0xFF to exactly 0xFFFF and
        // keeps 0 at 0.
        insert(attrs, pango_attr_foreground_new(static_cast<guint16>(((f.color >> 16) & 0xFF) * 257),
                                                static_cast<guint16>(((f.color >> 8) & 0xFF) * 257),
                                                static_cast<guint16>((f.color & 0xFF) * 257)), b, e);
        if (f.letterSpacing != 0)
            insert(attrs, pango_attr_letter_spacing_new(units(f.letterSpacing)), b, e);
        // Kerning is on by default in shaping, so only its absence needs an attribute.
        if (!f.kerning)
            insert(attrs, pango_attr_font_features_new("kern 0"), b, e);
    }
    pango_layout_set_text(m_layout, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_attributes(m_layout, attrs);
    pango_attr_list_unref(attrs);
    // Pango takes -1 as "no width set". A wrapWidth of 0 is still a width and wraps as tightly as
    // it can.
    pango_layout_set_width(m_layout, wrapWidth < 0 ? -1 : std::max(0, units(wrapWidth)));
    pango_layout_set_justify(m_layout, justify && wrapWidth >= 0);
    pango_layout_set_spacing(m_layout, units(leading));

    m_lines.clear();
    m_width = 0;
    PangoLayoutIter* it = pango_layout_get_iter(m_layout);
    do {
        PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        Line line;
        line.begin = toIndex16(pl->start_index);
        line.x = px(logical.x);
        line.width = px(logical.width);
        line.top = px(logical.y);
        line.height = px(logical.height);
        line.baseline = px(pango_layout_iter_get_baseline(it));
        // A line ends where the next one begins, which is how a line break comes to belong to the
        // line before it.
        if (!m_lines.empty())
            m_lines.back().end = line.begin;
        m_lines.push_back(line);
        m_width = std::max(m_width, line.width);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // Pango gives even an empty text one line, so back() has an element here.
    m_lines.back().end = static_cast<int>(s.size());

    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    m_height = px(logical.height);
}

int TextLayout::toByte(int index16) const
{
    return m_byteOf[std::clamp(index16, 0, static_cast<int>(m_byteOf.size()) - 1)];
}

int TextLayout::toIndex16(int byte) const
{
    // The table never decreases, so a binary search works. For a surrogate pair it finds the first
    // of the two equal entries, the high half.
    auto it = std::lower_bound(m_byteOf.begin(), m_byteOf.end(), byte);
    return static_cast<int>(it - m_byteOf.begin());
}

Rect TextLayout::charRect(int index16, int* line) const
{
    if (!m_layout)
        return {};
    PangoRectangle r;
    int byte = toByte(index16);
    pango_layout_index_to_pos(m_layout, byte, &r);
    if (line) {
        int x;
        pango_layout_index_to_line_x(m_layout, byte, FALSE, line, &x);
    }
    double x = px(r.x), w = px(r.width);
    if (w < 0) { // right-to-left runs report their trailing edge
        // A box at x 100 with width -8 becomes one at x 92 with width 8.
        x += w;
        w = -w;
    }
    return {x, px(r.y), w, px(r.height)};
}

int TextLayout::lineOfChar(int index16) const
{
    // Stays 0 when nothing has been shaped yet.
    int line = 0;
    charRect(index16, &line);
    return line;
}

int TextLayout::indexAt(int line, double x, double y) const
{
    if (!m_layout || line < 0 || line >= static_cast<int>(m_lines.size()))
        return -1;
    const Line& l = m_lines[line];
    // Points outside the line's box are turned away first, because Pango would otherwise pick the
    // nearest position. Right and bottom edges are exclusive.
    if (x < l.x || x >= l.x + l.width || y < l.top || y >= l.top + l.height)
        return -1;
    int byte = 0, trailing = 0;
    if (!pango_layout_xy_to_index(m_layout, units(x), units(y), &byte, &trailing))
        return -1;
    // trailing, which tells the half of the character that was hit, is left out: both halves give
    // the same index.
    return toIndex16(byte);
}

void TextLayout::paintLine(cairo_t* cr, int line, double x, double baselineY) const
{
    if (!m_layout)
        return;
    cairo_move_to(cr, x, baselineY);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(m_layout, line));
}

} // namespace plat
