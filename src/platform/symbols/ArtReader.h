#pragma once
// Typed reading of art JSON with errors that name the file, the symbol and
// the field ("assets/art/frame.json: symbol 'Loading', field
// 'layers[1].keyframes[0].x': expected a number, got "left"").
#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

using ArtJson = nlohmann::ordered_json;

/** The largest coordinate or size art may give: several stages wide, far below what stalls the renderer. */
constexpr double kArtCoordinateLimit = 100000;

/** The one message shape of every art error. symbol or field may be empty. */
std::string artErrorText(const std::string& file, const std::string& symbol, const std::string& field,
                         const std::string& message);

/** Parses art text; a syntax error is a DeveloperError naming the file, line, column and the symbol and field being read. */
ArtJson parseArtText(std::string_view text, const std::string& file);

/** A JSON value inside one symbol, with its field path. */
class ArtNode {
public:
    ArtNode(const ArtJson& j, std::string file, std::string symbol, std::string path = {})
        : m_j(&j), m_file(std::move(file)), m_symbol(std::move(symbol)), m_path(std::move(path)) {}

    const ArtJson& json() const { return *m_j; }
    const std::string& path() const { return m_path; }
    const std::string& file() const { return m_file; }
    const std::string& symbol() const { return m_symbol; }
    /** The path of a member of this object (for errors and bookkeeping). */
    std::string pathOf(std::string_view key) const;

    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void failAt(std::string_view key, const std::string& message) const;

    bool isObject() const { return m_j->is_object(); }
    bool isArray() const { return m_j->is_array(); }
    bool has(std::string_view key) const;
    void requireObject() const;
    /** Every key of this object must be one of these (catches typos such as "scalex"). */
    void allowOnly(std::initializer_list<std::string_view> keys) const;

    ArtNode member(std::string_view key) const;               // required
    std::optional<ArtNode> optionalMember(std::string_view key) const;
    ArtNode element(size_t i) const;
    size_t size() const { return m_j->size(); }

    double number() const;
    double number(std::string_view key, double fallback) const;
    double requireNumber(std::string_view key) const;
    /** A number within -limit..limit (coordinates, sizes); the error names the field and the range. */
    double bounded(double limit) const;
    double bounded(std::string_view key, double fallback, double limit) const;
    int integer() const;
    int integer(std::string_view key, int fallback) const;
    bool boolean(std::string_view key, bool fallback) const;
    std::string string() const;
    std::string string(std::string_view key, const std::string& fallback) const;
    /** "#rrggbb" as 0xRRGGBB. */
    uint32_t color() const;
    uint32_t color(std::string_view key, uint32_t fallback) const;

private:
    const ArtJson* m_j;
    std::string m_file, m_symbol, m_path;
};

/** Short description of a JSON value for messages ("a string", "the number 3"). */
std::string describeJson(const ArtJson& j);

} // namespace plat
