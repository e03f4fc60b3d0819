#include "platform/store/StoreCodec.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

namespace plat {

namespace {

using json = nlohmann::json;

// The three words that stand for the reals JSON has no form for.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

void encode(const StoreValue& v, std::string& out)
{
    if (v.isInt()) {
        out += std::to_string(v.asInt());
    } else if (v.isNumber()) {
        double d = v.asNumber();
        if (std::isnan(d))
            out += kNaN;
        else if (std::isinf(d))
            out += d > 0 ? kInfinity : kMinusInfinity;
        else
            out += json(d).dump(); // shortest round trip, and always a '.' or an exponent
    } else if (v.isText()) {
        // Bytes that are not UTF-8 become U+FFFD: JSON text is UTF-8.
        out += json(v.asText()).dump(-1, ' ', false, json::error_handler_t::replace);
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

// The library reads standard JSON only, and the encoder never writes null,
// true or false: those three take the places of NaN, Infinity and -Infinity
// before the text is parsed. Bare words that are already there are refused,
// as the text never holds them.
bool substituteWords(const std::string& in, std::string& out, std::string& error)
{
    out.clear();
    out.reserve(in.size());
    bool inText = false;
    for (size_t i = 0; i < in.size();) {
        char c = in[i];
        if (inText) {
            out += c;
            if (c == '\\' && i + 1 < in.size()) {
                out += in[i + 1];
                i += 2;
                continue;
            }
            if (c == '"') inText = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inText = true;
            out += c;
            ++i;
            continue;
        }
        auto letter = [&](size_t k) { return k < in.size() && std::isalpha(static_cast<unsigned char>(in[k])); };
        // A word, not the exponent of a number (1e5, 2.5E-3).
        bool minus = c == '-' && letter(i + 1);
        bool word = letter(i) && (i == 0 || !(std::isalnum(static_cast<unsigned char>(in[i - 1])) || in[i - 1] == '.'));
        if (minus || word) {
            size_t start = minus ? i + 1 : i, end = start;
            while (end < in.size() && std::isalpha(static_cast<unsigned char>(in[end])))
                ++end;
            std::string name = in.substr(start, end - start);
            if (minus && name == kInfinity) out += "false";
            else if (!minus && name == kInfinity) out += "true";
            else if (!minus && name == kNaN) out += "null";
            else {
                error = "unknown word '" + in.substr(i, end - i) + "' at offset " + std::to_string(i);
                return false;
            }
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return true;
}

// Builds the value as the parser reads it.
class Builder : public nlohmann::json_sax<json> {
public:
    std::optional<StoreValue> result;
    std::string error;

    bool null() override { return put(std::numeric_limits<double>::quiet_NaN()); }
    bool boolean(bool b) override { return put(b ? HUGE_VAL : -HUGE_VAL); }
    bool number_integer(number_integer_t i) override { return put(int64_t(i)); }
    bool number_unsigned(number_unsigned_t u) override
    {
        if (u <= uint64_t(std::numeric_limits<int64_t>::max()))
            return put(int64_t(u));
        return put(double(u)); // beyond an int: a real, as before
    }
    bool number_float(number_float_t d, const string_t&) override { return put(double(d)); }
    bool string(string_t& s) override { return put(std::move(s)); }
    bool binary(binary_t&) override { return refuse("binary value"); }
    bool start_object(std::size_t) override { return refuse("an object"); }
    bool key(string_t&) override { return refuse("an object"); }
    bool end_object() override { return refuse("an object"); }
    bool start_array(std::size_t) override
    {
        // The game nests two deep; the limit only stops a damaged text from exhausting the stack.
        if (m_open.size() >= 64) return refuse("arrays nested too deep");
        m_open.emplace_back();
        return true;
    }
    bool end_array() override
    {
        StoreValue::Array a = std::move(m_open.back());
        m_open.pop_back();
        return put(std::move(a));
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        if (error.empty()) error = std::string(e.what()) + " (near offset " + std::to_string(position) + ")";
        return false;
    }

private:
    template <class T>
    bool put(T&& v)
    {
        if (m_open.empty()) result.emplace(std::forward<T>(v));
        else m_open.back().emplace_back(std::forward<T>(v));
        return true;
    }
    bool refuse(const char* what)
    {
        if (error.empty()) error = std::string("unexpected ") + what;
        return false;
    }
    std::vector<StoreValue::Array> m_open;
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
    std::string standard, why;
    if (!substituteWords(text, standard, why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    Builder b;
    bool ok = json::sax_parse(standard, &b, json::input_format_t::json, true, false);
    if (!ok || !b.result) {
        if (error) *error = b.error.empty() ? "not a stored value" : b.error;
        return std::nullopt;
    }
    return b.result;
}

} // namespace plat
