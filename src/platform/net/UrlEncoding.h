#pragma once
// Percent-encoding of UTF-8 text for addresses the game builds. Encoding is
// by byte, so a Japanese character becomes three %XX groups; hex digits are
// upper case.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

/** Every byte except ASCII letters, digits and the bytes in keep becomes %XX. */
std::string percentEncode(std::string_view text, std::string_view keep);

/** As the web's encodeURIComponent: keeps letters, digits and - _ . ! ~ * ' ( ). */
std::string encodeUriComponent(std::string_view text);

/**
 * The escape of the share page's message: keeps letters, digits and
 * @ - _ . * /. A '+' becomes %2B, so a server that decodes the query
 * form-style never reads it as a space.
 */
std::string escapeUtf8(std::string_view text);

/** "k1=v1&k2=v2" with names and values through encodeUriComponent, in the order given. */
std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& fields);

/** %XX back to bytes; a '%' not followed by two hex digits stays as it is. '+' is left alone. */
std::string percentDecode(std::string_view text);

} // namespace plat
