/*
 * Parses art text into a JSON tree and gives checked, typed access to it. An ArtNode pairs a JSON
 * value with its file, symbol and field path; member() and element() extend that path on the way
 * down. Readers test the type before converting and report trouble through fail() or failAt(),
 * which throw with the full location. Readers that take a key and a fallback use the fallback only
 * when the key is absent; a present value of the wrong type is an error.
 */
#include "platform/symbols/ArtReader.h"

#include "platform/core/Error.h"
#include "platform/core/JsonTree.h"

#include <cmath>
#include <vector>

namespace plat {

std::string artErrorText(const std::string& file, const std::string& symbol, const std::string& field,
                         const std::string& message)
{
    // Empty parts are left out. File "a.json", symbol "Hero" and field "size" give "a.json: symbol
    // 'Hero', field 'size': missing"; without symbol and field it is "a.json: missing".
    std::string where;
    if (!symbol.empty())
        where = "symbol '" + symbol + "'";
    if (!field.empty())
        where += (where.empty() ? "" : ", ") + std::string("field '") + field + "'";
    return file + ": " + (where.empty() ? "" : where + ": ") + message;
}

ArtJson parseArtText(std::string_view text, const std::string& file)
{
    ArtJson root;
    JsonFailure f;
    if (!parseJsonTree(text, root, f, /*ignoreComments=*/true)) {
        // {"symbols": {"Name": {...}}}: the second step names the symbol, the rest the field.
        bool inSymbol = f.path.size() >= 2 && !f.path[0].index && f.path[0].key == "symbols" && !f.path[1].index;
        // Inside a symbol the first two steps are dropped from the field path, as the symbol's
        // name already covers them; elsewhere the whole path is shown.
        throw DeveloperError(artErrorText(file, inSymbol ? f.path[1].key : "", jsonPathText(f.path, inSymbol ? 2 : 0),
                                          f.syntax ? "JSON " + f.message : f.message));
    }
    return root;
}

// Scalars are quoted with their value, while objects and arrays are named by type only, which
// keeps error messages short.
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
    // Together with element() this builds paths such as "layers[2].name"; at the top of a symbol
    // there is no leading dot.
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
    // A value that is not an object simply has no members here, whereas member() and
    // optionalMember() throw for it. A member set to null counts as present.
    return m_j->is_object() && m_j->contains(key);
}

void ArtNode::requireObject() const
{
    if (!m_j->is_object())
        fail("expected an object, got " + describeJson(*m_j));
}

// Refusing unknown keys brings a misspelt optional field to light, which would otherwise silently
// take its default.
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
    // failAt throws, so the end iterator is never dereferenced below.
    if (it == m_j->end())
        failAt(key, "missing");
    return ArtNode(*it, m_file, m_symbol, pathOf(key));
}

std::optional<ArtNode> ArtNode::optionalMember(std::string_view key) const
{
    requireObject();
    auto it = m_j->find(key);
    // Only an absent key gives nullopt. An explicit null yields a node, which the typed readers
    // then reject.
    if (it == m_j->end())
        return std::nullopt;
    return ArtNode(*it, m_file, m_symbol, pathOf(key));
}

ArtNode ArtNode::element(size_t i) const
{
    // Nothing is checked here: the caller must already know that this is an array and that i is
    // below its size.
    return ArtNode((*m_j)[i], m_file, m_symbol, m_path + "[" + std::to_string(i) + "]");
}

double ArtNode::number() const
{
    if (!m_j->is_number())
        fail("expected a number, got " + describeJson(*m_j));
    double v = m_j->get<double>();
    // A NaN would slip through range tests such as v < 0 || v > 1, because both comparisons are
    // false for it.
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

namespace {
std::string limitText(double limit)
{
    // Going through an integer prints 1000.0 as "-1000..1000", without the six decimals
    // std::to_string gives a double.
    std::string t = std::to_string(static_cast<long long>(limit));
    return "-" + t + ".." + t;
}
} // namespace

double ArtNode::bounded(double limit) const
{
    double v = number();
    // Both ends are allowed: with limit 1000, the value 1000 passes and 1000.5 fails.
    if (v < -limit || v > limit)
        fail("must be " + limitText(limit) + ", got " + m_j->dump());
    return v;
}

double ArtNode::bounded(std::string_view key, double fallback, double limit) const
{
    auto m = optionalMember(key);
    return m ? m->bounded(limit) : fallback;
}

int ArtNode::integer() const
{
    // This goes by how the number is written: 3 is accepted, but 3.0 is parsed as a float and
    // refused.
    if (!m_j->is_number_integer())
        fail("expected a whole number, got " + describeJson(*m_j));
    auto v = m_j->get<long long>();
    if (v < -1000000000LL || v > 1000000000LL)
        fail("number out of range");
    // The bounds above lie within a 32-bit int, so the cast cannot change v.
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
    // The failure is raised on the member's node, not on this one, so the message carries the
    // field's path.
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
                // A bad digit clears ok and counts as 0, and the loop runs on. For "#ff8000" v
                // grows from 0xf and 0xff to 0xff8 and finally 0xff8000.
                ok = ok && d >= 0;
                v = v * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
            }
            if (ok)
                return v;
        }
    }
    // Strings of the wrong form and values of other types both end here; fail() throws, so no
    // return follows.
    fail("expected a colour \"#rrggbb\", got " + describeJson(*m_j));
}

uint32_t ArtNode::color(std::string_view key, uint32_t fallback) const
{
    auto m = optionalMember(key);
    // The fallback is returned as given, so callers pass it as 0xRRGGBB, the form color()
    // produces.
    return m ? m->color() : fallback;
}

} // namespace plat
