#include "platform/store/StoreCodec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

void encodeText(const std::string& s, std::string& out)
{
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c); // other bytes pass as they are (UTF-8 or not)
            }
        }
    }
    out += '"';
}

void encodeNumber(double d, std::string& out)
{
    if (std::isnan(d)) { out += "NaN"; return; }
    if (std::isinf(d)) { out += d > 0 ? "Infinity" : "-Infinity"; return; }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    out += buf;
    if (!std::strpbrk(buf, ".eE")) out += ".0";
}

void encode(const StoreValue& v, std::string& out)
{
    if (v.isInt()) {
        out += std::to_string(v.asInt());
    } else if (v.isNumber()) {
        encodeNumber(v.asNumber(), out);
    } else if (v.isText()) {
        encodeText(v.asText(), out);
    } else {
        out += '[';
        bool first = true;
        for (const StoreValue& e : v.asArray()) {
            if (!first) out += ',';
            first = false;
            encode(e, out);
        }
        out += ']';
    }
}

class Parser {
public:
    explicit Parser(const std::string& s) : m_s(s) {}

    std::optional<StoreValue> parseAll()
    {
        auto v = value(0);
        if (!v) return std::nullopt;
        skipSpace();
        if (m_pos != m_s.size()) return fail("text after the value");
        return v;
    }
    std::string error() const { return m_error + " at offset " + std::to_string(m_pos); }

private:
    std::optional<StoreValue> fail(const char* why)
    {
        if (m_error.empty()) m_error = why;
        return std::nullopt;
    }
    void skipSpace()
    {
        while (m_pos < m_s.size() && (m_s[m_pos] == ' ' || m_s[m_pos] == '\n' || m_s[m_pos] == '\r' || m_s[m_pos] == '\t'))
            ++m_pos;
    }
    bool word(const char* w)
    {
        size_t n = std::strlen(w);
        if (m_s.compare(m_pos, n, w) == 0) { m_pos += n; return true; }
        return false;
    }

    std::optional<StoreValue> value(int depth)
    {
        // The game nests two deep; the limit only stops a damaged text from exhausting the stack.
        if (depth > 64) return fail("arrays nested too deep");
        skipSpace();
        if (m_pos >= m_s.size()) return fail("unexpected end");
        char c = m_s[m_pos];
        if (c == '[') return array(depth);
        if (c == '"') return text();
        if (word("NaN")) return StoreValue(std::nan(""));
        if (word("Infinity")) return StoreValue(HUGE_VAL);
        if (word("-Infinity")) return StoreValue(-HUGE_VAL);
        return number();
    }

    std::optional<StoreValue> array(int depth)
    {
        ++m_pos; // '['
        StoreValue::Array a;
        skipSpace();
        if (m_pos < m_s.size() && m_s[m_pos] == ']') { ++m_pos; return StoreValue(std::move(a)); }
        for (;;) {
            auto e = value(depth + 1);
            if (!e) return std::nullopt;
            a.push_back(std::move(*e));
            skipSpace();
            if (m_pos >= m_s.size()) return fail("unterminated array");
            if (m_s[m_pos] == ',') { ++m_pos; continue; }
            if (m_s[m_pos] == ']') { ++m_pos; return StoreValue(std::move(a)); }
            return fail("expected ',' or ']'");
        }
    }

    std::optional<StoreValue> text()
    {
        ++m_pos; // '"'
        std::string out;
        while (m_pos < m_s.size()) {
            char c = m_s[m_pos++];
            if (c == '"') return StoreValue(std::move(out));
            if (c != '\\') { out += c; continue; }
            if (m_pos >= m_s.size()) break;
            char e = m_s[m_pos++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (m_pos + 4 > m_s.size()) return fail("short \\u escape");
                unsigned cp = 0;
                auto [p, ec] = std::from_chars(m_s.data() + m_pos, m_s.data() + m_pos + 4, cp, 16);
                if (ec != std::errc() || p != m_s.data() + m_pos + 4) return fail("bad \\u escape");
                m_pos += 4;
                appendUtf8(cp, out);
                break;
            }
            default: return fail("bad escape");
            }
        }
        return fail("unterminated text");
    }

    static void appendUtf8(unsigned cp, std::string& out)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::optional<StoreValue> number()
    {
        size_t start = m_pos;
        bool real = false;
        if (m_pos < m_s.size() && (m_s[m_pos] == '-' || m_s[m_pos] == '+')) ++m_pos;
        while (m_pos < m_s.size()) {
            char c = m_s[m_pos];
            if (c >= '0' && c <= '9') { ++m_pos; continue; }
            if (c == '.' || c == 'e' || c == 'E' || ((c == '-' || c == '+') && real)) { real = true; ++m_pos; continue; }
            break;
        }
        if (m_pos == start) return fail("expected a value");
        const char* b = m_s.data() + start;
        const char* e = m_s.data() + m_pos;
        if (*b == '+') ++b;
        if (!real) {
            int64_t i;
            auto [p, ec] = std::from_chars(b, e, i);
            if (ec == std::errc() && p == e) return StoreValue(i);
        }
        double d;
        auto [p, ec] = std::from_chars(b, e, d);
        if (ec != std::errc() || p != e) return fail("bad number");
        return StoreValue(d);
    }

    const std::string& m_s;
    size_t m_pos = 0;
    std::string m_error;
};

} // namespace

std::string encodeStoreValue(const StoreValue& v)
{
    std::string out;
    encode(v, out);
    return out;
}

std::optional<StoreValue> decodeStoreValue(const std::string& text, std::string* error)
{
    Parser p(text);
    auto v = p.parseAll();
    if (!v && error) *error = p.error();
    return v;
}

} // namespace plat
