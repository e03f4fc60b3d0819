/*
 * Ties a styled text to a cached layout and to a box that can size itself to the text. Content
 * edits build a complete new StyledText and hand it to setContent, which ignores it when nothing
 * differs. Changes that affect shaping go through changed(), which marks the layout dirty;
 * layout() then reshapes on the next query or paint, or at once when auto-sizing is on. Character
 * boundaries, point lookup and painting add the same gutter and alignment shift to layout
 * coordinates, so they must be changed together.
 */
#include "platform/text/TextField.h"

#include "platform/core/Error.h"
#include "platform/text/HtmlText.h"
#include "platform/text/Utf.h"

#include <cairo.h>

#include <algorithm>

namespace plat {

namespace {

/** "\r\n", "\n" and "\r" all become one '\r'. */
std::u16string normaliseBreaks(std::string_view utf8)
{
    std::u16string in = utf::toUtf16(utf8);
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // Skips the '\r' of a pair, so the '\n' after it is written as the single break: "a\r\nb"
        // becomes "a\rb".
        if (in[i] == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n')
            ++i;
        out += in[i] == u'\n' ? u'\r' : in[i];
    }
    return out;
}

void setSource(cairo_t* cr, uint32_t rgb)
{
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

} // namespace

TextField::TextField() = default;
TextField::~TextField() = default;

void TextField::setWidth(double w)
{
    w = std::max(0.0, w);
    if (w == m_width)
        return;
    m_width = w;
    // Width affects shaping only when text wraps. With auto-size on and no wrap, the width set
    // here is replaced at once by the fitted one.
    changed(m_wordWrap);
}

void TextField::setHeight(double h)
{
    h = std::max(0.0, h);
    if (h == m_height)
        return;
    m_height = h;
    changed(false);
}

std::string TextField::text() const { return utf::toUtf8(m_content.text()); }

void TextField::setText(std::string_view utf8)
{
    StyledText t;
    t.append(normaliseBreaks(utf8), m_default);
    setContent(std::move(t));
}

void TextField::appendText(std::string_view utf8)
{
    // Works on a copy so that setContent can still compare the result with the old content.
    StyledText t = m_content;
    t.append(normaliseBreaks(utf8), m_default);
    setContent(std::move(t));
}

std::string TextField::htmlText() const { return html::write(m_content, m_default); }

void TextField::setHtmlText(std::string_view markup) { setContent(html::parse(markup, m_default)); }

void TextField::setContent(StyledText&& content)
{
    // Setting equal content costs a comparison but no reshape and no repaint.
    if (content == m_content)
        return;
    m_content = std::move(content);
    changed(true);
}

void TextField::setDefaultTextFormat(const TextFormat& f)
{
    CharFormat d = f.appliedTo(m_default);
    if (d == m_default)
        return;
    m_default = std::move(d);
    // Only an empty field shows the default format (the height of its empty line).
    if (m_content.empty())
        changed(true);
}

void TextField::resolveRange(const char* op, int& begin, int& end) const
{
    const int len = length();
    // Must run before the single-character case, which would otherwise turn (-1, -1) into [-1, 0).
    // For empty text it gives [0, 0), which passes the check below.
    if (begin == -1 && end == -1) {
        begin = 0;
        end = len;
    } else if (end == -1) {
        // (3, -1) becomes [3, 4). With begin equal to the length, the end passes the text and the
        // call throws, whereas an explicit empty range there is accepted.
        end = begin + 1;
    }
    if (begin < 0 || end > len || begin > end)
        throw DeveloperError("TextField \"" + name() + "\": " + op + " range [" + std::to_string(begin) + ", " +
                             std::to_string(end) + ") is outside its text of length " + std::to_string(len));
}

void TextField::setTextFormat(const TextFormat& f, int begin, int end)
{
    resolveRange("setTextFormat", begin, end);
    const int len = length();
    if (begin == end)
        return;
    StyledText t = m_content;
    t.applyFormat(begin, end, f.characterPart());
    TextFormat para = f.paragraphPart();
    if (!para.empty()) {
        // end - 1 is the last character of the range, so a range that stops just after a break
        // does not spill into the next paragraph. In "ab\rcd", [0, 3) restyles only 0 to 3.
        int pb = t.paragraphStart(begin);
        int pe = t.paragraphEnd(end - 1);
        // The last paragraph may have no break; pe is then len, and the min keeps the end inside
        // the text.
        t.applyFormat(pb, std::min(len, pe + 1), para); // the paragraph's break belongs to it
    }
    setContent(std::move(t));
}

TextFormat TextField::getTextFormat(int begin, int end) const
{
    resolveRange("getTextFormat", begin, end);
    const int len = length();
    // An empty range reports the character that follows it, or the default format at the end of
    // the text.
    if (begin == end)
        return TextFormat::of(begin < len ? m_content.formatAt(begin) : m_default);
    TextFormat out = TextFormat::of(m_content.formatAt(begin));
    // Starts from the first character's format and narrows it by each run overlapping the range,
    // so only fields shared by all of them remain.
    for (const auto& r : m_content.runs())
        if (r.end > begin && r.begin < end)
            out.intersect(r.format);
    return out;
}

void TextField::setWordWrap(bool v)
{
    if (v == m_wordWrap)
        return;
    m_wordWrap = v;
    changed(true);
}

void TextField::setAutoSize(AutoSize a)
{
    if (a == m_autoSize)
        return;
    m_autoSize = a;
    changed(false);
}

// Border and background do not influence shaping or size, so these setters skip changed() and only
// request a repaint.
void TextField::setBorder(bool v) { if (v != m_border) { m_border = v; markChanged(); } }
// The mask comes before the comparison, so values differing only above the low 24 bits count as
// the same colour.
void TextField::setBorderColor(uint32_t rgb) { rgb &= 0xFFFFFF; if (rgb != m_borderColor) { m_borderColor = rgb; markChanged(); } }
void TextField::setBackground(bool v) { if (v != m_background) { m_background = v; markChanged(); } }
void TextField::setBackgroundColor(uint32_t rgb) { rgb &= 0xFFFFFF; if (rgb != m_backgroundColor) { m_backgroundColor = rgb; markChanged(); } }

void TextField::copySettingsFrom(const TextField& o)
{
    m_width = o.m_width;
    m_height = o.m_height;
    m_default = o.m_default;
    m_wordWrap = o.m_wordWrap;
    m_multiline = o.m_multiline;
    m_autoSize = o.m_autoSize;
    m_selectable = o.m_selectable;
    m_type = o.m_type;
    m_border = o.m_border;
    m_borderColor = o.m_borderColor;
    m_background = o.m_background;
    m_backgroundColor = o.m_backgroundColor;
    // The fields are assigned directly rather than through the setters, so the layout is shaped
    // and the box fitted at most once, with all settings in place.
    changed(true);
}

void TextField::changed(bool reshape)
{
    // The flag must be set before applyAutoSize, which reads the layout and would otherwise fit
    // the box to the old text.
    if (reshape)
        m_dirty = true;
    markChanged();
    applyAutoSize();
}

void TextField::applyAutoSize()
{
    if (m_autoSize == AutoSize::None)
        return;
    const TextLayout& l = layout();
    m_height = l.height() + 2 * kGutter;
    if (m_wordWrap)
        return; // the width stays and the text wraps in it
    double w = l.width() + 2 * kGutter;
    // With a width of 100 and text 56 wide, w is 60 and grow is -40: Center moves x by +20 and
    // Right by +40, each times scaleX, because x is in the parent's units. Changing m_width here
    // needs no reshape, since the text is not wrapped.
    double grow = w - m_width;
    m_width = w;
    if (m_autoSize == AutoSize::Center)
        setX(x() - grow / 2 * scaleX());
    else if (m_autoSize == AutoSize::Right)
        setX(x() - grow * scaleX());
}

const TextLayout& TextField::layout() const
{
    if (m_dirty) {
        const CharFormat& pf = paragraphFormat();
        // -1 stands for no wrapping, so a box narrower than its two gutters is clamped to 0 to
        // keep it from turning wrapping off.
        double wrap = m_wordWrap ? std::max(0.0, m_width - 2 * kGutter) : -1;
        m_layout.shape(m_content, m_default, wrap, pf.align == TextAlign::Justify, pf.leading);
        m_dirty = false;
    }
    return m_layout;
}

const CharFormat& TextField::paragraphFormat() const
{
    // One layout per field: alignment and leading come from the first paragraph.
    return m_content.empty() ? m_default : m_content.formatAt(0);
}

double TextField::lineShift(int line) const
{
    double factor;
    switch (paragraphFormat().align) {
    case TextAlign::Center: factor = 0.5; break;
    case TextAlign::Right: factor = 1; break;
    // Justified text needs no shift because shape() is told about it.
    default: return 0;
    }
    const auto& l = layout().lines()[line];
    // In a box 100 wide, a line of 36 leaves 60 free: centred it shifts by 30, right-aligned by
    // 60. A line wider than the box stays at the left gutter.
    return std::max(0.0, m_width - 2 * kGutter - l.width) * factor;
}

double TextField::textWidth() const { return layout().width(); }
double TextField::textHeight() const { return layout().height(); }
int TextField::numLines() const { return static_cast<int>(layout().lines().size()); }

void TextField::checkLine(int line) const
{
    // numLines() goes through layout(), so the check uses up-to-date lines even just after an
    // edit.
    if (line < 0 || line >= numLines())
        throw DeveloperError("TextField \"" + name() + "\": line " + std::to_string(line) + " does not exist (it has " +
                             std::to_string(numLines()) + ")");
}

int TextField::getLineOffset(int line) const
{
    checkLine(line);
    return layout().lines()[line].begin;
}

int TextField::getLineLength(int line) const
{
    checkLine(line);
    const auto& l = layout().lines()[line];
    return l.end - l.begin;
}

std::string TextField::getLineText(int line) const
{
    checkLine(line);
    const auto& l = layout().lines()[line];
    // Line offsets are UTF-16 units, so the slice is taken before converting to UTF-8.
    return utf::toUtf8(std::u16string_view(m_content.text()).substr(l.begin, l.end - l.begin));
}

int TextField::getLineIndexOfChar(int index) const
{
    if (index < 0 || index >= length())
        return -1;
    return layout().lineOfChar(index);
}

std::optional<Rect> TextField::getCharBoundaries(int index) const
{
    if (index < 0 || index >= length())
        return std::nullopt;
    int line = 0;
    // charRect also reports the line, which lineShift needs below.
    Rect r = layout().charRect(index, &line);
    r.x += kGutter + lineShift(line);
    r.y += kGutter;
    return r;
}

int TextField::getCharIndexAtPoint(double x, double y) const
{
    const TextLayout& l = layout();
    double ly = y - kGutter;
    for (int i = 0; i < static_cast<int>(l.lines().size()); ++i) {
        const auto& line = l.lines()[i];
        // The bottom edge is exclusive, so a point on the boundary of two touching lines belongs
        // to the lower one. Points above or below all lines fall through to -1.
        if (ly >= line.top && ly < line.top + line.height)
            return l.indexAt(i, x - kGutter - lineShift(i), ly);
    }
    return -1;
}

Rect TextField::contentBounds() const { return {0, 0, m_width, m_height}; }

// The entire box counts as hit, including places without text or background.
bool TextField::hitContent(Point local, bool) const { return contentBounds().contains(local.x, local.y); }

void TextField::paintContent(cairo_t* cr) const
{
    if (m_background && m_width > 0 && m_height > 0) {
        setSource(cr, m_backgroundColor);
        cairo_rectangle(cr, 0, 0, m_width, m_height);
        cairo_fill(cr);
    }
    const TextLayout& l = layout();
    // The clip is confined to this save and restore, so the border below is drawn without it.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, m_width, m_height);
    cairo_clip(cr);
    for (int i = 0; i < static_cast<int>(l.lines().size()); ++i) {
        const auto& line = l.lines()[i];
        if (kGutter + line.top >= m_height)
            break; // below the box
        l.paintLine(cr, i, kGutter + line.x + lineShift(i), kGutter + line.baseline);
    }
    // cairo_restore does not bring back the earlier path, so anything left by the text is dropped
    // here, or the border's stroke would include it.
    cairo_new_path(cr);
    cairo_restore(cr);
    if (m_border && m_width > 0 && m_height > 0) {
        setSource(cr, m_borderColor);
        cairo_set_line_width(cr, 1);
        // A stroke is centred on its path, so the half-unit inset keeps it inside the box: at
        // width 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, m_width - 1), std::max(0.0, m_height - 1));
        cairo_stroke(cr);
    }
}

} // namespace plat
