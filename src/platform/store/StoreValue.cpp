/*
 * Reads the held value as whichever type the caller wants. Each scalar reader looks for its own
 * type first, then converts from the others, and returns the fallback when no conversion applies,
 * so a mismatch never throws. asInts() builds on asArray() and asInt().
 */
#include "platform/store/StoreValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace plat {

namespace {

// Texts convert the way the game's runtime converts them: a whole decimal
// (optionally signed) text is a number, anything else is not.
bool parseWholeText(const std::string& s, int64_t& out)
{
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars takes a leading '-' but not a '+', so the plus is skipped by hand.
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    // p == e demands that the whole text was used: "12" passes, "12a" and "12 " do not.
    return ec == std::errc() && p == e;
}

bool parseNumberText(const std::string& s, double& out)
{
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

const StoreValue::Array& emptyArray()
{
    // Static because asArray() hands out a reference that must outlive the call.
    static const StoreValue::Array a;
    return a;
}

} // namespace

StoreValue StoreValue::ints(const std::vector<int>& v)
{
    Array a;
    a.reserve(v.size());
    for (int i : v) a.emplace_back(i);
    return StoreValue(std::move(a));
}

int64_t StoreValue::asInt(int64_t fallback) const
{
    if (auto* i = std::get_if<int64_t>(&m_v)) return *i;
    if (auto* d = std::get_if<double>(&m_v)) {
        // Out-of-range and non-finite numbers have no int value.
        if (!std::isfinite(*d) || *d >= 9.2e18 || *d <= -9.2e18) return fallback;
        // The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2. The range test must come
        // first, as casting a double beyond int64_t is undefined.
        return static_cast<int64_t>(*d);
    }
    if (auto* s = std::get_if<std::string>(&m_v)) {
        int64_t v;
        if (parseWholeText(*s, v)) return v;
    }
    return fallback;
}

double StoreValue::asNumber(double fallback) const
{
    if (auto* d = std::get_if<double>(&m_v)) return *d;
    if (auto* i = std::get_if<int64_t>(&m_v)) return static_cast<double>(*i);
    if (auto* s = std::get_if<std::string>(&m_v)) {
        double v;
        if (parseNumberText(*s, v)) return v;
    }
    return fallback;
}

std::string StoreValue::asText(const std::string& fallback) const
{
    if (auto* s = std::get_if<std::string>(&m_v)) return *s;
    if (auto* i = std::get_if<int64_t>(&m_v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&m_v)) {
        char buf[32];
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", and 3.0 gives
        // "3".
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    return fallback;
}

const StoreValue::Array& StoreValue::asArray() const
{
    if (auto* a = std::get_if<Array>(&m_v)) return *a;
    return emptyArray();
}

std::vector<int> StoreValue::asInts(int fallback) const
{
    std::vector<int> out;
    const Array& a = asArray();
    out.reserve(a.size());
    for (const StoreValue& e : a) {
        int64_t v = e.asInt(fallback);
        // Values too wide for an int become the fallback instead of wrapping, for example
        // 3000000000.
        out.push_back(v > INT32_MAX || v < INT32_MIN ? fallback : static_cast<int>(v));
    }
    return out;
}

} // namespace plat
