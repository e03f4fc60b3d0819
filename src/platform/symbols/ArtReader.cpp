#include "platform/symbols/ArtReader.h"

#include "platform/core/Error.h"

#include <cmath>
#include <set>
#include <vector>

namespace plat {

std::string artErrorText(const std::string& file, const std::string& symbol, const std::string& field,
                         const std::string& message)
{
    std::string where;
    if (!symbol.empty())
        where = "symbol '" + symbol + "'";
    if (!field.empty())
        where += (where.empty() ? "" : ", ") + std::string("field '") + field + "'";
    return file + ": " + (where.empty() ? "" : where + ": ") + message;
}

namespace {

std::string withoutExceptionTag(std::string s)
{
    // "[json.exception.parse_error.101] parse error at line 3, ..." -> "parse error at line 3, ..."
    if (!s.empty() && s[0] == '[') {
        size_t close = s.find("] ");
        if (close != std::string::npos)
            s = s.substr(close + 2);
    }
    return s;
}

// Follows the parse so that a syntax error can say in which symbol and field it happened.
class PathTracker : public nlohmann::json_sax<ArtJson> {
public:
    struct Level {
        bool array = false;
        size_t count = 0;          // array: values begun so far
        std::string key;           // object: the key being read
        std::set<std::string> seen; // object: keys so far (a repeated key would silently replace the first)
    };
    std::vector<Level> levels;
    std::string error;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override
    {
        value();
        levels.push_back({});
        return true;
    }
    bool key(string_t& k) override
    {
        if (levels.empty())
            return true;
        levels.back().key = k;
        if (!levels.back().seen.insert(k).second) {
            error = "duplicate key \"" + k + "\" in one object";
            return false;
        }
        return true;
    }
    bool end_object() override { return pop(); }
    bool start_array(std::size_t) override
    {
        value();
        levels.push_back({true, 0, {}, {}});
        return true;
    }
    bool end_array() override { return pop(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        error = "JSON " + withoutExceptionTag(ex.what());
        return false;
    }

    std::string symbol() const
    {
        if (levels.size() >= 2 && !levels[0].array && levels[0].key == "symbols" && !levels[1].array)
            return levels[1].key;
        return {};
    }
    std::string field() const
    {
        size_t from = symbol().empty() ? 0 : 2;
        std::string s;
        for (size_t i = from; i < levels.size(); ++i) {
            const Level& l = levels[i];
            if (l.array) {
                if (l.count > 0)
                    s += "[" + std::to_string(l.count - 1) + "]";
            } else if (!l.key.empty()) {
                s += (s.empty() ? "" : ".") + l.key;
            }
        }
        return s;
    }

private:
    bool value()
    {
        if (!levels.empty() && levels.back().array)
            ++levels.back().count;
        return true;
    }
    bool pop()
    {
        if (!levels.empty())
            levels.pop_back();
        return true;
    }
};

} // namespace

ArtJson parseArtText(std::string_view text, const std::string& file)
{
    // A first pass follows the path, so that an error can name the symbol and
    // field; it also refuses repeated keys, which the tree parse would let pass.
    PathTracker tracker;
    bool ok = ArtJson::sax_parse(text, &tracker, nlohmann::detail::input_format_t::json, /*strict=*/true,
                                 /*ignore_comments=*/true);
    if (!ok)
        throw DeveloperError(artErrorText(file, tracker.symbol(), tracker.field(),
                                          tracker.error.empty() ? "not valid JSON" : tracker.error));
    ArtJson j = ArtJson::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (j.is_discarded())
        throw DeveloperError(artErrorText(file, "", "", "not valid JSON"));
    return j;
}

std::string describeJson(const ArtJson& j)
{
    switch (j.type()) {
    case ArtJson::value_t::null: return "null";
    case ArtJson::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case ArtJson::value_t::string: return "the string " + j.dump();
    case ArtJson::value_t::object: return "an object";
    case ArtJson::value_t::array: return "an array";
    case ArtJson::value_t::number_integer:
    case ArtJson::value_t::number_unsigned:
    case ArtJson::value_t::number_float: return "the number " + j.dump();
    default: return "a " + std::string(j.type_name());
    }
}

std::string ArtNode::pathOf(std::string_view key) const
{
    return m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
}

void ArtNode::fail(const std::string& message) const
{
    throw DeveloperError(artErrorText(m_file, m_symbol, m_path, message));
}

void ArtNode::failAt(std::string_view key, const std::string& message) const
{
    throw DeveloperError(artErrorText(m_file, m_symbol, pathOf(key), message));
}

bool ArtNode::has(std::string_view key) const
{
    return m_j->is_object() && m_j->contains(key);
}

void ArtNode::requireObject() const
{
    if (!m_j->is_object())
        fail("expected an object, got " + describeJson(*m_j));
}

void ArtNode::allowOnly(std::initializer_list<std::string_view> keys) const
{
    requireObject();
    for (auto it = m_j->begin(); it != m_j->end(); ++it) {
        bool known = false;
        for (auto k : keys)
            known = known || k == it.key();
        if (!known) {
            std::string list;
            for (auto k : keys)
                list += (list.empty() ? "" : ", ") + std::string(k);
            failAt(it.key(), "unknown field (allowed here: " + list + ")");
        }
    }
}

ArtNode ArtNode::member(std::string_view key) const
{
    requireObject();
    auto it = m_j->find(key);
    if (it == m_j->end())
        failAt(key, "missing");
    return ArtNode(*it, m_file, m_symbol, pathOf(key));
}

std::optional<ArtNode> ArtNode::optionalMember(std::string_view key) const
{
    requireObject();
    auto it = m_j->find(key);
    if (it == m_j->end())
        return std::nullopt;
    return ArtNode(*it, m_file, m_symbol, pathOf(key));
}

ArtNode ArtNode::element(size_t i) const
{
    return ArtNode((*m_j)[i], m_file, m_symbol, m_path + "[" + std::to_string(i) + "]");
}

double ArtNode::number() const
{
    if (!m_j->is_number())
        fail("expected a number, got " + describeJson(*m_j));
    double v = m_j->get<double>();
    if (!std::isfinite(v))
        fail("expected a finite number");
    return v;
}

double ArtNode::number(std::string_view key, double fallback) const
{
    auto m = optionalMember(key);
    return m ? m->number() : fallback;
}

double ArtNode::requireNumber(std::string_view key) const { return member(key).number(); }

int ArtNode::integer() const
{
    if (!m_j->is_number_integer())
        fail("expected a whole number, got " + describeJson(*m_j));
    auto v = m_j->get<long long>();
    if (v < -1000000000LL || v > 1000000000LL)
        fail("number out of range");
    return static_cast<int>(v);
}

int ArtNode::integer(std::string_view key, int fallback) const
{
    auto m = optionalMember(key);
    return m ? m->integer() : fallback;
}

bool ArtNode::boolean(std::string_view key, bool fallback) const
{
    auto m = optionalMember(key);
    if (!m)
        return fallback;
    if (!m->m_j->is_boolean())
        m->fail("expected true or false, got " + describeJson(*m->m_j));
    return m->m_j->get<bool>();
}

std::string ArtNode::string() const
{
    if (!m_j->is_string())
        fail("expected a string, got " + describeJson(*m_j));
    return m_j->get<std::string>();
}

std::string ArtNode::string(std::string_view key, const std::string& fallback) const
{
    auto m = optionalMember(key);
    return m ? m->string() : fallback;
}

uint32_t ArtNode::color() const
{
    if (m_j->is_string()) {
        const std::string s = m_j->get<std::string>();
        if (s.size() == 7 && s[0] == '#') {
            uint32_t v = 0;
            bool ok = true;
            for (size_t i = 1; i < 7; ++i) {
                char c = s[i];
                int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                ok = ok && d >= 0;
                v = v * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
            }
            if (ok)
                return v;
        }
    }
    fail("expected a colour \"#rrggbb\", got " + describeJson(*m_j));
}

uint32_t ArtNode::color(std::string_view key, uint32_t fallback) const
{
    auto m = optionalMember(key);
    return m ? m->color() : fallback;
}

} // namespace plat
