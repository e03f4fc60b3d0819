#pragma once
// One pass over JSON text that builds the tree, refuses repeated keys (a plain
// parse lets the second silently replace the first) and, when it fails, says
// where: the keys and indexes down to the value being read. A number too big
// for a double ("2E308") is such a failure too, never an exception.
// Header only: the libraries that read JSON bring the JSON library.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace plat {

struct JsonPathStep {
    bool index = false;
    std::string key; // an object's member
    size_t at = 0;   // an array's element
};

struct JsonFailure {
    std::vector<JsonPathStep> path; // outermost first
    std::string message;
    /** Not JSON at all (as opposed to a repeated key or a number out of range). */
    bool syntax = false;
};

/** "layers[1].keyframes[0].x" from `path`, starting at step `from`. */
inline std::string jsonPathText(const std::vector<JsonPathStep>& path, size_t from = 0)
{
    std::string s;
    for (size_t i = from; i < path.size(); ++i) {
        if (path[i].index)
            s += "[" + std::to_string(path[i].at) + "]";
        else
            s += (s.empty() ? "" : ".") + path[i].key;
    }
    return s;
}

namespace detail {

inline std::string withoutExceptionTag(std::string s)
{
    // "[json.exception.parse_error.101] parse error at line 3, ..." -> "parse error at line 3, ..."
    if (!s.empty() && s[0] == '[') {
        size_t close = s.find("] ");
        if (close != std::string::npos)
            s = s.substr(close + 2);
    }
    return s;
}

template <class Json> class JsonTreeBuilder : public nlohmann::json_sax<Json> {
    using Base = nlohmann::json_sax<Json>;

public:
    explicit JsonTreeBuilder(Json& root) : m_root(root) {}

    std::string error;
    bool syntax = false;

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(typename Base::number_integer_t v) override { return put(v); }
    bool number_unsigned(typename Base::number_unsigned_t v) override { return put(v); }
    bool number_float(typename Base::number_float_t v, const typename Base::string_t&) override { return put(v); }
    bool string(typename Base::string_t& v) override { return put(std::move(v)); }
    bool binary(typename Base::binary_t& v) override { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override
    {
        Json* o = place(Json::object());
        m_levels.push_back({o, 0, false, {}, {}});
        return true;
    }
    bool key(typename Base::string_t& k) override
    {
        Level& l = m_levels.back();
        Json& obj = *l.node;
        // Most objects are small and a search is cheapest; a long one (a file's symbols) gets a set.
        constexpr size_t kSearchLimit = 16;
        bool repeated;
        if (obj.size() < kSearchLimit) {
            repeated = obj.contains(k);
        } else {
            if (l.seen.empty())
                for (auto it = obj.begin(); it != obj.end(); ++it)
                    l.seen.insert(it.key());
            repeated = !l.seen.insert(k).second;
        }
        l.key = k;
        l.keyed = true;
        if (repeated) {
            error = "duplicate key \"" + k + "\" in one object";
            return false;
        }
        m_slot = &obj[std::move(k)];
        return true;
    }
    bool end_object() override { return pop(); }
    bool start_array(std::size_t) override
    {
        Json* a = place(Json::array());
        m_levels.push_back({a, 0, false, {}, {}});
        return true;
    }
    bool end_array() override { return pop(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        // 406: a number too big for a double arrives here (as out_of_range), not as a syntax error.
        error = withoutExceptionTag(ex.what());
        syntax = ex.id != 406;
        return false;
    }

    std::vector<JsonPathStep> path() const
    {
        std::vector<JsonPathStep> p;
        for (const Level& l : m_levels) {
            if (l.node->is_array()) {
                if (l.count > 0)
                    p.push_back({true, {}, l.count - 1});
            } else if (l.keyed) {
                p.push_back({false, l.key, 0});
            }
        }
        return p;
    }

private:
    struct Level {
        Json* node = nullptr;
        size_t count = 0; // array: values begun so far
        bool keyed = false;
        std::string key; // object: the key being read
        std::unordered_set<std::string> seen;
    };

    template <class V> bool put(V&& v)
    {
        place(std::forward<V>(v));
        return true;
    }
    template <class V> Json* place(V&& v)
    {
        if (m_levels.empty()) {
            m_root = Json(std::forward<V>(v));
            return &m_root;
        }
        Level& l = m_levels.back();
        if (l.node->is_array()) {
            ++l.count;
            l.node->emplace_back(std::forward<V>(v));
            return &l.node->back();
        }
        *m_slot = Json(std::forward<V>(v));
        return m_slot;
    }
    bool pop()
    {
        m_levels.pop_back();
        return true;
    }

    Json& m_root;
    Json* m_slot = nullptr; // the member whose key was read last
    std::vector<Level> m_levels;
};

} // namespace detail

/** Parses text into out; false (and failure filled) for bad JSON, a repeated key or a number out of range. */
template <class Json>
bool parseJsonTree(std::string_view text, Json& out, JsonFailure& failure, bool ignoreComments = false)
{
    detail::JsonTreeBuilder<Json> builder(out);
    if (Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, /*strict=*/true, ignoreComments))
        return true;
    failure.path = builder.path();
    failure.message = builder.error.empty() ? "not valid JSON" : builder.error;
    failure.syntax = builder.syntax;
    return false;
}

} // namespace plat
