/*
 * Helpers for text tables, random integers, number formatting, stage coordinates and web pages.
 * They keep no state of their own: table reading runs from textFieldToArrayArray through trimView
 * into readRow, and the review page goes from _review through reviewUrl to webOpen.
 */
#include "game/frame/Utility.h"

#include "game/frame/Main.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObject.h"
#include "platform/net/Browser.h"

#include <cmath>

namespace {

bool isTrimmed(char c) { return c == ' ' || c == '\n' || c == '\r'; }

// Cuts one line into its cells, stopping at the first empty one.
TextRow readRow(std::string_view line, std::string_view sep)
{
    // Slot 0 stays blank so that cells count from 1: "a,b,,c" split on "," gives "", "a", "b", and
    // the c after the empty cell is dropped.
    TextRow row(1);
    if (sep.empty()) {
        if (!line.empty()) row.emplace_back(line);
        return row;
    }
    size_t from = 0;
    for (;;) {
        size_t at = line.find(sep, from);
        std::string_view cell = line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (cell.empty()) break;
        row.emplace_back(cell);
        if (at == std::string_view::npos) break;
        from = at + sep.size();
    }
    return row;
}

} // namespace

// The result points into the caller's text, so it must not outlive it.
std::string_view MyUtil::trimView(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && isTrimmed(text[b])) ++b;
    while (e > b && isTrimmed(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string MyUtil::trim(std::string_view text) { return std::string(trimView(text)); }

TextTable MyUtil::textFieldToArrayArray(std::string_view text, std::string_view separator)
{
    TextTable table;
    std::string_view rest = trimView(text);
    if (rest.empty()) return table;
    table.emplace_back();
    size_t from = 0;
    for (;;) {
        size_t cr = rest.find('\r', from);
        std::string_view line = rest.substr(from, cr == std::string_view::npos ? std::string_view::npos : cr - from);
        if (line.empty()) break; // an exactly empty line ends the table
        // A line of only spaces or a line feed passes the check above but trims to nothing, so it
        // adds a row holding just slot 0 and reading goes on.
        table.push_back(readRow(trimView(line), separator));
        if (cr == std::string_view::npos) break;
        from = cr + 1;
    }
    return table;
}

int MyUtil::xGetRandom(int low, int high)
{
    double r = plat::random().nextDouble();
    // Widening to double keeps the span from overflowing int; for 3 to 5, r = 0.9 gives floor(2.7)
    // + 3 = 5.
    return static_cast<int>(std::floor(r * (static_cast<double>(high) - low + 1))) + low;
}

std::string MyUtil::Han2Zen(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        // Bytes of multi-byte UTF-8 characters are 0x80 or above, so they never match here and
        // pass through whole.
        if (c >= '0' && c <= '9') {
            // U+FF10 + digit, in UTF-8: EF BC 90..99
            out += '\xEF';
            out += '\xBC';
            out += static_cast<char>(0x90 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

std::array<std::string, 3> MyUtil::secToArray(long long s)
{
    if (s <= 0)
        return {"00", "00", "00"};
    auto two = [](long long v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    // Hours do not wrap at 24 and may pass two digits; 3725 gives "01", "02", "05".
    return {two(s / 3600), two(s % 3600 / 60), two(s % 60)};
}

plat::Point MyUtil::getGlobalPoint(const plat::DisplayObject& o) { return o.localToGlobal({0, 0}); }

void MyUtil::webOpen(const std::string& url)
{
    try {
        plat::browser().open(url);
    } catch (const std::exception&) {
        // The player is never told; the game goes on.
    }
}

std::string MyUtil::reviewUrl(const std::string& domain, int appID)
{
    if (domain.empty())
        return {};
    return "http://" + domain + "/api_v1/review.php?app_id=" + std::to_string(appID);
}

void MyUtil::_review()
{
    Main* m = Main::getInstance();
    if (!m)
        return;
    std::string url = reviewUrl(m->domain, m->appID);
    if (!url.empty())
        webOpen(url);
}
