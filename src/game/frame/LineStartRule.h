#pragma once
// Japanese line-start rule: closing brackets, stops, marks and small kana
// never open a wrapped line; the character before them goes along instead.
#include <string_view>

namespace LineStartRule {

/** Whether one character (UTF-8) must not begin a line that a wrap opens. */
bool mayNotOpenLine(std::string_view c);

} // namespace LineStartRule
