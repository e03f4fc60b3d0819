#pragma once
// A value kept in a persistent store: an int, a number, a text or a nested array.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace plat {

class StoreValue {
public:
    using Array = std::vector<StoreValue>;

    StoreValue() : m_v(int64_t{0}) {}
    StoreValue(int v) : m_v(int64_t{v}) {}
    StoreValue(int64_t v) : m_v(v) {}
    StoreValue(double v) : m_v(v) {}
    StoreValue(std::string v) : m_v(std::move(v)) {}
    StoreValue(const char* v) : m_v(std::string(v)) {}
    StoreValue(Array v) : m_v(std::move(v)) {}
    /** An array of ints (the common case: stocks, logs, flags). */
    static StoreValue ints(const std::vector<int>& v);

    bool isInt() const { return std::holds_alternative<int64_t>(m_v); }
    bool isNumber() const { return std::holds_alternative<double>(m_v); }
    bool isText() const { return std::holds_alternative<std::string>(m_v); }
    bool isArray() const { return std::holds_alternative<Array>(m_v); }

    /**
     * The int, or fallback when this has no int value: a number is truncated
     * (NaN and out-of-range numbers give fallback), a text that is a whole
     * decimal number is read, as the game's runtime converts values.
     */
    int64_t asInt(int64_t fallback = 0) const;
    /** The number; an int converts, a text that is a decimal number is read; else fallback. */
    double asNumber(double fallback = 0) const;
    /** The text; an int or number gives its decimal form; an array gives fallback. */
    std::string asText(const std::string& fallback = {}) const;
    const Array& asArray() const; // empty array when not an array
    /** The array as ints; elements that are not ints read as fallback. */
    std::vector<int> asInts(int fallback = 0) const;

    bool operator==(const StoreValue& o) const { return m_v == o.m_v; }

private:
    std::variant<int64_t, double, std::string, Array> m_v;
};

} // namespace plat
