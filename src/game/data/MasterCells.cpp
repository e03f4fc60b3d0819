/*
 * Converts cell text to numbers for the table classes. Both number readers go through parseNumber,
 * and a failed parse becomes 0; the cell readers add the column check, so neither a short row nor
 * a bad cell throws.
 */
#include "game/data/MasterCells.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The runtime's int conversion: cut the fraction, then wrap modulo 2^32.
int toInt32(double d)
{
    if (!std::isfinite(d)) return 0;
    // Casting an out-of-range double to an integer is undefined, so the value is first brought
    // into 0..2^32-1. For example -1.5 is cut to -1, becomes 4294967295 and ends as -1.
    double m = std::fmod(std::trunc(d), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

} // namespace

bool MasterCells::parseNumber(std::string_view text, double& out)
{
    size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    if (b == e) {
        out = 0;
        return true;
    }
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    // from_chars accepts no leading plus sign, so it is skipped here; a lone "+" is then rejected.
    if (*first == '+') ++first;
    if (first == last) return false;
    auto [p, ec] = std::from_chars(first, last, out);
    // The whole text must be used up, so "12a" fails; the finite test rejects "inf" and "nan",
    // which from_chars accepts.
    return ec == std::errc() && p == last && std::isfinite(out);
}

int MasterCells::toInt(std::string_view text)
{
    double d;
    return parseNumber(text, d) ? toInt32(d) : 0;
}

double MasterCells::toReal(std::string_view text)
{
    double d;
    return parseNumber(text, d) ? d : 0.0;
}

int MasterCells::cellInt(const TextRow& row, size_t col) { return col < row.size() ? toInt(row[col]) : 0; }
double MasterCells::cellReal(const TextRow& row, size_t col) { return col < row.size() ? toReal(row[col]) : 0.0; }
std::string MasterCells::cellText(const TextRow& row, size_t col) { return col < row.size() ? row[col] : std::string(); }

std::vector<int> MasterCells::cellInts(const TextRow& row, size_t fromCol)
{
    std::vector<int> out;
    for (size_t c = fromCol; c < row.size(); ++c) out.push_back(toInt(row[c]));
    return out;
}
