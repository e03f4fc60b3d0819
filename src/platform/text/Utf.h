#pragma once
// UTF-8 <-> UTF-16 conversion. Text fields count characters in UTF-16 units
// (as the game does) while Pango works on UTF-8 bytes. Broken input never
// throws: an invalid byte or a lone surrogate becomes U+FFFD.
#include <string>
#include <string_view>

namespace plat::utf {

constexpr char32_t kReplacement = 0xFFFD;

/** Decodes the code point at s[i] and moves i past it. */
char32_t decodeUtf8(std::string_view s, size_t& i);
void appendUtf8(std::string& out, char32_t cp);
void appendUtf16(std::u16string& out, char32_t cp);

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

/** UTF-16 length of a UTF-8 string. */
int utf16Length(std::string_view utf8);

inline bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace plat::utf
