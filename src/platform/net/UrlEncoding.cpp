/*
 * Turns text into percent-encoded URL parts and back, one byte at a time. The encoders differ only
 * in the punctuation they hand to percentEncode as bytes to keep. buildQuery encodes names and
 * values before joining them, so the bare '&' and '=' in its result are its own separators.
 */
#include "platform/net/UrlEncoding.h"

namespace plat {

namespace {

bool isAlnum(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string percentEncode(std::string_view text, std::string_view keep)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        // A zero byte is encoded even if keep contains one. c is unsigned, so bytes from 0x80 up
        // index the hex table correctly: 0xC3 gives "%C3".
        if (isAlnum(c) || (c != 0 && keep.find(static_cast<char>(c)) != std::string_view::npos)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string encodeUriComponent(std::string_view text) { return percentEncode(text, "-_.!~*'()"); }

std::string escapeUtf8(std::string_view text) { return percentEncode(text, "@-_.*/"); }

std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string out;
    for (auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += encodeUriComponent(k);
        out += '=';
        out += encodeUriComponent(v);
    }
    return out;
}

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test comes first so that both digits exist before they are read. "%41"
        // becomes 4 * 16 + 1 = 65, 'A', while a trailing "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace plat
