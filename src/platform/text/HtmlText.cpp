/*
 * Reads a small HTML-like markup into StyledText and writes StyledText back as the same markup.
 * Reading is one left-to-right pass: plain characters, entities and line breaks are appended in
 * the format on top of a stack, and tags push or pop that stack. The break that ends a paragraph
 * is held back until more content follows, so text that ends with a closed paragraph gets no
 * trailing break. Writing goes paragraph by paragraph, stating one full format for each and then
 * only the differences inside it. The handling of empty paragraphs on the two sides is matched, so
 * a change to one needs the same change in the other.
 */
#include "platform/text/HtmlText.h"

#include "platform/text/Utf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace plat::html {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isNameChar(char c) { return isAlpha(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':'; }

// Tag, attribute and entity names are compared in upper case, so font and FONT are the same tag.
// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// UTF-8 bytes can be.
std::string upper(std::string_view s)
{
    std::string r(s);
    for (auto& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The whole trimmed string must be a number, so "12px" gives nullopt rather than 12. from_chars
// does not accept a leading '+', so it is removed first.
std::optional<double> parseNumber(std::string_view s)
{
    s = trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty())
        return std::nullopt;
    return v;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes 0xRRGGBB, #RRGGBB and the three-digit short form; a colour with no prefix, or with another
// digit count, gives nullopt and the caller keeps the colour it had. Traced for "#F80": F gives
// 0xFF, 8 gives 0xFF88, 0 gives 0xFF8800.
std::optional<uint32_t> parseColor(std::string_view s)
{
    s = trim(s);
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.remove_prefix(2);
    else if (!s.empty() && s[0] == '#')
        s.remove_prefix(1);
    else
        return std::nullopt;
    if (s.size() != 6 && s.size() != 3)
        return std::nullopt;
    uint32_t v = 0;
    for (char c : s) {
        int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<uint32_t>(d);
        if (s.size() == 3) v = (v << 4) | static_cast<uint32_t>(d); // #RGB doubles each digit
    }
    return v;
}

/** Decodes an entity starting at s[i] == '&'; on success moves i past it. */
bool decodeEntity(std::string_view s, size_t& i, char32_t& out)
{
    size_t semi = s.find(';', i + 1);
    // The limit allows at most 11 characters between '&' and ';', so an ampersand in running text
    // does not pair with a distant semicolon.
    if (semi == std::string_view::npos || semi - i > 12)
        return false;
    std::string_view body = s.substr(i + 1, semi - i - 1);
    if (body.empty())
        return false;
    char32_t cp = 0;
    if (body[0] == '#') {
        bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty())
            return false;
        uint32_t v = 0;
        // Digits that overflow 32 bits or leave characters over fail here. "&#65;" and "&#x41;"
        // both give 'A'.
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
        if (ec != std::errc() || p != digits.data() + digits.size())
            return false;
        // Zero, surrogates and values above U+10FFFF are not characters that can be encoded as
        // text, so such an entity stays in the text as written.
        if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return false;
        cp = v;
    } else {
        std::string name = upper(body);
        if (name == "LT") cp = '<';
        else if (name == "GT") cp = '>';
        else if (name == "AMP") cp = '&';
        else if (name == "QUOT") cp = '"';
        else if (name == "APOS") cp = '\'';
        else if (name == "NBSP") cp = 0xA0;
        else return false;
    }
    // The outputs are set only once everything has matched; on failure i still points at the '&',
    // which the callers then copy as an ordinary character.
    out = cp;
    i = semi + 1;
    return true;
}

std::string decodeAttribute(std::string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        if (s[i] == '&' && decodeEntity(s, i, cp))
            utf::appendUtf8(out, cp);
        else
            out += s[i++];
    }
    return out;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

class Parser {
public:
    // The bottom frame holds the base format under an empty tag. Parsed tag names have at least
    // one letter, so no closing tag matches it and the stack never becomes empty. The parser keeps
    // only a view of the markup, which must stay alive until run() returns.
    Parser(std::string_view s, const CharFormat& base) : m_s(s) { m_stack.push_back({"", base}); }

    // Moves the result out at the end, so a Parser serves for one run.
    StyledText run()
    {
        size_t i = 0;
        while (i < m_s.size()) {
            char c = m_s[i];
            // A failed tryTag leaves i unchanged, and the '<' then falls through to the last emit
            // as plain text.
            if (c == '<' && tryTag(i))
                continue;
            if (c == '\r' || c == '\n') {
                // CR LF counts as one break, as does either character alone.
                i += (c == '\r' && i + 1 < m_s.size() && m_s[i + 1] == '\n') ? 2 : 1;
                flushPending();
                m_out.append(u'\r', current());
                continue;
            }
            char32_t cp;
            if (c == '&' && decodeEntity(m_s, i, cp)) {
                // A decoded character goes straight to emit, so "&#10;" stays a line feed
                // character in the text, while a raw line feed becomes a break above.
                emit(cp);
                continue;
            }
            emit(utf::decodeUtf8(m_s, i));
        }
        // A last paragraph left empty has no break of its own: the writer reads
        // its look from the break before it, so that break takes it.
        if (m_pendingBreak && m_emptyParagraph && !m_out.empty() && m_out.text().back() == u'\r')
            m_out.applyFormat(m_out.length() - 1, m_out.length(), TextFormat::of(*m_emptyParagraph));
        return std::move(m_out);
    }

private:
    struct Frame {
        std::string tag;
        CharFormat format;
    };

    const CharFormat& current() const { return m_stack.back().format; }

    void emit(char32_t cp)
    {
        // The held-back break must go in before the new character, otherwise the character would
        // join the paragraph that has already closed.
        flushPending();
        std::u16string u;
        utf::appendUtf16(u, cp);
        m_out.append(u, current());
    }

    /** A closed paragraph ends with a break once anything follows it; the break keeps that paragraph's format. */
    void flushPending()
    {
        if (!m_pendingBreak)
            return;
        m_pendingBreak = false;
        // An empty paragraph has no character to hold its format: its break holds it.
        CharFormat f = m_emptyParagraph ? *m_emptyParagraph : m_out.empty() ? current() : m_out.formatAt(m_out.length() - 1);
        // The stored format belongs to this one break; left set, it would also be given to the
        // break of a later paragraph that has text.
        m_emptyParagraph.reset();
        m_out.append(u'\r', f);
    }

    /** At s[i] == '<': consumes a tag or comment, or returns false to keep the '<' as text. */
    bool tryTag(size_t& i)
    {
        const size_t n = m_s.size();
        size_t j = i + 1;
        // Comments are tested before other '!' markup because they may contain '>', where the next
        // branch would stop.
        if (m_s.substr(j, 3) == "!--") {
            size_t e = m_s.find("-->", j + 3);
            if (e == std::string_view::npos) return false;
            i = e + 3;
            return true;
        }
        if (j < n && (m_s[j] == '!' || m_s[j] == '?')) {
            size_t e = m_s.find('>', j);
            if (e == std::string_view::npos) return false;
            i = e + 1;
            return true;
        }
        bool closing = false;
        if (j < n && m_s[j] == '/') {
            closing = true;
            ++j;
        }
        // A tag name starts with a letter, so the '<' in "a < b" or "<3" stays text.
        if (j >= n || !isAlpha(m_s[j]))
            return false;
        size_t nameStart = j;
        while (j < n && isNameChar(m_s[j])) ++j;
        std::string name = upper(m_s.substr(nameStart, j - nameStart));
        Attributes attrs;
        bool selfClosing = false;
        for (;;) {
            while (j < n && isSpace(m_s[j])) ++j;
            if (j >= n || m_s[j] == '<')
                return false; // never closed: the '<' was text
            if (m_s[j] == '>') { ++j; break; }
            if (m_s[j] == '/') {
                if (j + 1 < n && m_s[j + 1] == '>') { selfClosing = true; j += 2; break; }
                ++j;
                continue;
            }
            // The character here is not a space, '>', '/' or '<', so either the name or the '='
            // below takes at least one character and the loop always advances. A value with no
            // name before its '=' is read and dropped.
            size_t an = j;
            while (j < n && !isSpace(m_s[j]) && m_s[j] != '=' && m_s[j] != '>' && m_s[j] != '/' && m_s[j] != '<') ++j;
            std::string attrName = upper(m_s.substr(an, j - an));
            while (j < n && isSpace(m_s[j])) ++j;
            std::string value;
            if (j < n && m_s[j] == '=') {
                ++j;
                while (j < n && isSpace(m_s[j])) ++j;
                if (j >= n) return false;
                if (m_s[j] == '"' || m_s[j] == '\'') {
                    // A quoted value runs to the same kind of quote, so it may hold '<', '>' and
                    // the other quote. With no end quote the whole tag is kept as text.
                    size_t e = m_s.find(m_s[j], j + 1);
                    if (e == std::string_view::npos) return false;
                    value = decodeAttribute(m_s.substr(j + 1, e - j - 1));
                    j = e + 1;
                } else {
                    size_t vs = j;
                    while (j < n && !isSpace(m_s[j]) && m_s[j] != '>' && m_s[j] != '<') ++j;
                    value = decodeAttribute(m_s.substr(vs, j - vs));
                }
            }
            if (!attrName.empty())
                attrs.emplace_back(std::move(attrName), std::move(value));
        }
        // The position moves and the format stack changes only now, after the entire tag has been
        // read, so every failure above leaves the parser as it was.
        i = j;
        if (closing)
            close(name);
        else
            open(name, attrs, selfClosing);
        return true;
    }

    void open(const std::string& name, const Attributes& attrs, bool selfClosing)
    {
        // Starts from a copy of the enclosing format, so attributes that are missing or cannot be
        // read keep their inherited values.
        CharFormat f = current();
        if (name == "BR") {
            // BR adds a break at once and pushes no frame, so it needs no closing tag. Any
            // held-back paragraph break goes in first, to keep the order.
            flushPending();
            m_out.append(u'\r', f);
            return;
        }
        if (name == "P") {
            // A paragraph starts on a fresh line.
            if (!m_out.empty() && m_out.text().back() != u'\r')
                m_pendingBreak = true;
            flushPending();
            m_paragraphStart = m_out.length();
            for (auto& [k, v] : attrs)
                if (k == "ALIGN")
                    if (auto a = parseTextAlign(trim(v))) f.align = *a;
        } else if (name == "TEXTFORMAT") {
            for (auto& [k, v] : attrs)
                if (k == "LEADING")
                    if (auto x = parseNumber(v)) f.leading = *x;
        } else if (name == "FONT") {
            // Attributes apply in source order, so a later valid duplicate overrides an earlier
            // one, and a repeated relative SIZE adds up.
            for (auto& [k, v] : attrs) {
                if (k == "FACE" && !trim(v).empty()) {
                    f.font = std::string(trim(v));
                } else if (k == "SIZE") {
                    std::string_view t = trim(v);
                    // A sign makes the size relative to the inherited one: from 12, "+2" gives 14
                    // and "-3" gives 9. Results of zero or less are ignored, and larger ones are
                    // capped at 2000.
                    bool relative = !t.empty() && (t[0] == '+' || t[0] == '-');
                    if (auto x = parseNumber(t)) {
                        double s = relative ? f.size + *x : *x;
                        if (s > 0) f.size = std::min(s, 2000.0);
                    }
                } else if (k == "COLOR") {
                    if (auto c = parseColor(v)) f.color = *c;
                } else if (k == "LETTERSPACING") {
                    if (auto x = parseNumber(v)) f.letterSpacing = *x;
                } else if (k == "KERNING") {
                    std::string t = upper(trim(v));
                    if (t == "1" || t == "TRUE") f.kerning = true;
                    else if (t == "0" || t == "FALSE") f.kerning = false;
                }
            }
        } else if (name == "B") {
            f.bold = true;
        } else {
            // Returning before the push means the matching closing tag finds no frame and does
            // nothing.
            return; // unknown tags are dropped, their text kept
        }
        // An empty paragraph's look is that of the tags opened inside it, as
        // the writer puts them there: an empty FONT after its P. Bold stays the
        // paragraph's own, since the writer has no text to wrap in B.
        if (name == "P") {
            m_paragraphFormat = f;
        } else if (m_paragraphStart >= 0 && m_out.length() == m_paragraphStart) {
            // Runs only while the open paragraph has no text yet. For P, then FONT SIZE="20", then
            // both closed, the FONT frame is already popped when P closes, so its size has to be
            // remembered here.
            bool bold = m_paragraphFormat.bold;
            m_paragraphFormat = f;
            m_paragraphFormat.bold = bold;
        }
        m_stack.push_back({name, std::move(f)});
        if (selfClosing)
            close(name);
    }

    void close(const std::string& name)
    {
        // Searches from the innermost frame outwards and stops before the base frame. A closing
        // tag that matches nothing is ignored.
        for (size_t k = m_stack.size(); k-- > 1;) {
            if (m_stack[k].tag == name) {
                if (name == "P") {
                    // Only requests the break. It is added when more content arrives; if none
                    // does, the text ends without it.
                    m_pendingBreak = true;
                    if (m_out.length() == m_paragraphStart)
                        m_emptyParagraph = m_paragraphFormat;
                    m_paragraphStart = -1;
                }
                m_stack.resize(k); // also closes anything left open inside
                return;
            }
        }
    }

    std::string_view m_s;
    std::vector<Frame> m_stack;
    StyledText m_out;
    bool m_pendingBreak = false;
    int m_paragraphStart = -1;                 // where the open paragraph's text began; -1 outside one
    CharFormat m_paragraphFormat;               // the innermost format opened while it is still empty
    std::optional<CharFormat> m_emptyParagraph; // the format of a paragraph that closed with no text
};

std::string number(double v)
{
    std::array<char, 32> buf{};
    auto [p, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    if (ec != std::errc())
        return "0";
    std::string s(buf.data(), p);
    return s == "-0" ? "0" : s;
}

std::string colorText(uint32_t c)
{
    char buf[8];
    // The mask keeps the result at exactly six digits, which with '#' and the terminator fill the
    // 8 bytes. 0xFF becomes "#0000FF".
    std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFF);
    return buf;
}

// Writes the range from begin up to but not including end. pf is the look the paragraph's outer
// FONT states in full, and base decides only whether a TEXTFORMAT for the leading is needed.
void writeParagraph(std::string& out, const StyledText& t, int begin, int end, const CharFormat& pf, const CharFormat& base)
{
    bool textFormat = pf.leading != base.leading;
    if (textFormat)
        out += "<TEXTFORMAT LEADING=\"" + number(pf.leading) + "\">";
    out += "<P ALIGN=\"";
    out += textAlignName(pf.align);
    out += "\"><FONT FACE=\"" + escape(pf.font) + "\" SIZE=\"" + number(pf.size) + "\" COLOR=\"" + colorText(pf.color) +
           "\" LETTERSPACING=\"" + number(pf.letterSpacing) + "\" KERNING=\"" + (pf.kerning ? "1" : "0") + "\">";

    // Segments of one look; runs that differ only in paragraph fields are merged.
    std::vector<FormatRun> segs;
    for (const auto& r : t.runs()) {
        // Cuts each run to the paragraph: for the range 2 to 6, runs 0 to 3 and 3 to 10 give 2 to
        // 3 and 3 to 6.
        int b = std::max(r.begin, begin), e = std::min(r.end, end);
        if (b >= e) continue;
        if (!segs.empty() && segs.back().format.sameCharacterLook(r.format))
            segs.back().end = e;
        else
            segs.push_back({b, e, r.format});
    }
    for (const auto& s : segs) {
        const CharFormat& f = s.format;
        std::string attrs;
        if (f.font != pf.font) attrs += " FACE=\"" + escape(f.font) + "\"";
        if (f.size != pf.size) attrs += " SIZE=\"" + number(f.size) + "\"";
        if (f.color != pf.color) attrs += " COLOR=\"" + colorText(f.color) + "\"";
        if (f.letterSpacing != pf.letterSpacing) attrs += " LETTERSPACING=\"" + number(f.letterSpacing) + "\"";
        if (f.kerning != pf.kerning) attrs += std::string(" KERNING=\"") + (f.kerning ? "1" : "0") + "\"";
        if (!attrs.empty()) out += "<FONT" + attrs + ">";
        // Bold is not part of the outer FONT, so each bold segment gets its own B, even when the
        // whole paragraph is bold.
        if (f.bold) out += "<B>";
        // The offsets count UTF-16 units, so the piece is cut out before it is converted to UTF-8.
        out += escape(utf::toUtf8(std::u16string_view(t.text()).substr(s.begin, s.end - s.begin)));
        if (f.bold) out += "</B>";
        if (!attrs.empty()) out += "</FONT>";
    }
    out += "</FONT></P>";
    if (textFormat)
        out += "</TEXTFORMAT>";
}

} // namespace

StyledText parse(std::string_view markup, const CharFormat& base)
{
    return Parser(markup, base).run();
}

// Writes at least one paragraph, so empty text still gives a P, in emptyFormat. A trailing break
// gives a last empty paragraph: "a" plus a break is written as two P elements, and parse reads
// them back as "a" plus a break.
std::string write(const StyledText& t, const CharFormat& emptyFormat)
{
    std::string out;
    const int n = t.length();
    int start = 0;
    for (;;) {
        int end = t.paragraphEnd(start);
        // An empty paragraph takes the format of its break, or of the break before it.
        const CharFormat& pf = start < end ? t.formatAt(start)
                             : end < n     ? t.formatAt(end)
                             : start > 0   ? t.formatAt(start - 1)
                                           : emptyFormat;
        writeParagraph(out, t, start, end, pf, emptyFormat);
        if (end >= n)
            break;
        // end is the index of the break itself, which is not written; the boundary between two P
        // elements stands for it.
        start = end + 1;
    }
    return out;
}

// Serves both text and attribute values, which is why quotes are replaced as well. Each input
// character is handled once, so the '&' of an entity written here is not escaped again.
std::string escape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\n': out += "&#10;"; break; // raw, it would read back as a break
        default: out += c;
        }
    }
    return out;
}

} // namespace plat::html
