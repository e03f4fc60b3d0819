/*
 * Finds a title and a link in raw HTML by searching for tag text, and joins a link with the
 * address of its page. htmlTitle and htmlFirstLink cut out the wanted piece first and decode its
 * entities afterwards, so an encoded bracket or quote can't end it early. The functions share no
 * state, and absent or unusable input gives an empty or unchanged string instead of an error.
 */
#include "platform/device/HtmlScan.h"

#include "platform/text/Utf.h"

#include <cstdlib>

namespace plat {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The needle must be given in lower case, since only the searched text is lowered. A start past
// the end finds nothing.
size_t findNoCase(std::string_view hay, std::string_view needle, size_t from = 0)
{
    if (needle.empty() || hay.size() < needle.size()) return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && lower(hay[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

} // namespace

std::string decodeEntities(std::string_view t)
{
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '&') { out += t[i]; continue; }
        size_t semi = t.find(';', i);
        // The semicolon may stand at most 10 characters after the ampersand. A bare & in running
        // text thus can't reach for a distant semicolon, and numbers stay short enough for strtoul
        // not to overflow.
        if (semi == std::string_view::npos || semi - i > 10) { out += '&'; continue; }
        std::string name(t.substr(i + 1, semi - i - 1));
        std::string rep;
        if (name == "amp") rep = "&";
        else if (name == "lt") rep = "<";
        else if (name == "gt") rep = ">";
        else if (name == "quot") rep = "\"";
        else if (name == "apos" || name == "#39") rep = "'";
        else if (name == "nbsp") rep = " ";
        else if (name.size() > 1 && name[0] == '#') {
            // For &#x41; the digits are 41 and base 16 gives 65, the letter A; &#65; gets there in
            // base 10.
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string digits = name.substr(hex ? 2 : 1);
            char* end = nullptr;
            unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // strtoul must have used up all the digits, so &#12z; stays as text. Zero and values
            // past the last Unicode code point become the replacement character U+FFFD.
            if (!digits.empty() && end && *end == '\0') utf::appendUtf8(rep, cp == 0 || cp > 0x10FFFF ? 0xFFFD : static_cast<char32_t>(cp));
        }
        if (rep.empty()) { out += '&'; continue; }
        out += rep;
        // Going on after the semicolon means decoded text isn't decoded again: &amp;lt; becomes
        // &lt; and stops there.
        i = semi;
    }
    return out;
}

std::string htmlTitle(std::string_view html)
{
    size_t open = findNoCase(html, "<title");
    if (open == std::string_view::npos) return {};
    size_t gt = html.find('>', open);
    if (gt == std::string_view::npos) return {};
    size_t close = findNoCase(html, "</title", gt);
    std::string_view raw = html.substr(gt + 1, close == std::string_view::npos ? std::string_view::npos : close - gt - 1);
    std::string decoded = decodeEntities(raw);
    std::string out;
    bool pendingSpace = false;
    for (char c : decoded) {
        // A space is only noted here and written before the next visible character, so runs shrink
        // to one space and those at either end vanish.
        if (isSpace(c)) { pendingSpace = !out.empty(); continue; }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

std::string htmlFirstLink(std::string_view html)
{
    for (size_t at = findNoCase(html, "<a"); at != std::string_view::npos; at = findNoCase(html, "<a", at + 2)) {
        if (at + 2 >= html.size() || !isSpace(html[at + 2])) continue; // <abbr>, <area>...
        size_t end = html.find('>', at);
        if (end == std::string_view::npos) return {};
        std::string_view tag = html.substr(at, end - at);
        // href counts only after white space, so data-href is passed over.
        size_t h = findNoCase(tag, "href");
        while (h != std::string_view::npos && !(h > 0 && isSpace(tag[h - 1]))) h = findNoCase(tag, "href", h + 4);
        if (h == std::string_view::npos) continue;
        size_t p = h + 4;
        while (p < tag.size() && isSpace(tag[p])) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && isSpace(tag[p])) ++p;
        if (p >= tag.size()) continue;
        std::string_view value;
        if (tag[p] == '"' || tag[p] == '\'') {
            size_t q = tag.find(tag[p], p + 1);
            value = tag.substr(p + 1, q == std::string_view::npos ? std::string_view::npos : q - p - 1);
        } else {
            size_t q = p;
            while (q < tag.size() && !isSpace(tag[q])) ++q;
            value = tag.substr(p, q - p);
        }
        std::string link = decodeEntities(value);
        while (!link.empty() && isSpace(link.front())) link.erase(link.begin());
        while (!link.empty() && isSpace(link.back())) link.pop_back();
        // An anchor with a blank href doesn't end the search; the next one is tried.
        if (!link.empty()) return link;
    }
    return {};
}

std::string resolveUrl(const std::string& base, const std::string& ref)
{
    if (ref.empty()) return base;
    // A scheme: letters, digits, + - . before the first ':' and no '/' before it.
    size_t colon = ref.find(':');
    // In a/b:c the slash comes before the colon, so it is a relative path; mailto:x has a scheme
    // and is returned untouched.
    if (colon != std::string::npos && colon > 0 && ref.find_first_of("/?#") > colon) {
        bool scheme = true;
        for (size_t i = 0; i < colon; ++i) {
            char c = ref[i];
            scheme = scheme && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')));
        }
        if (scheme) return ref;
    }
    size_t schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos) return ref;
    if (ref.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + ref;
    size_t pathStart = base.find_first_of("/?#", schemeEnd + 3);
    std::string origin = base.substr(0, pathStart);
    std::string rest = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    if (ref[0] == '/') return origin + ref;
    std::string noFragment = base.substr(0, base.find('#'));
    if (ref[0] == '#') return noFragment + ref;
    // The fragment has to be cut first, because a ? behind the # belongs to the fragment and
    // starts no query.
    std::string noQuery = noFragment.substr(0, noFragment.find('?'));
    if (ref[0] == '?') return noQuery + ref;
    if (rest[0] != '/') rest = "/";
    std::string path = rest.substr(0, rest.find_first_of("?#"));
    // With the page path /a/b and the link c, dir is /a/ and the result ends in /a/c.
    std::string dir = path.substr(0, path.rfind('/') + 1);
    return origin + dir + ref;
}

} // namespace plat
