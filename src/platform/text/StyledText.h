#pragma once
// Text with a complete format per character, held as contiguous runs.
// Indices are UTF-16 units; line breaks are stored as '\r'.
#include "platform/text/TextFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct FormatRun {
    int begin = 0, end = 0; // [begin, end) in UTF-16 units
    CharFormat format;
    bool operator==(const FormatRun&) const = default;
};

class StyledText {
public:
    const std::u16string& text() const { return m_text; }
    int length() const { return static_cast<int>(m_text.size()); }
    bool empty() const { return m_text.empty(); }
    /** Runs cover [0, length) without gaps; neighbours always differ. */
    const std::vector<FormatRun>& runs() const { return m_runs; }

    void clear();
    void append(std::u16string_view s, const CharFormat& f);
    void append(char16_t c, const CharFormat& f) { append(std::u16string_view(&c, 1), f); }
    /** Format of the character at i (0 <= i < length). */
    const CharFormat& formatAt(int i) const;
    /** Applies the set fields of f to [begin, end). */
    void applyFormat(int begin, int end, const TextFormat& f);
    /** Start of the paragraph holding i, and the end of it (index of its '\r', or length). */
    int paragraphStart(int i) const;
    int paragraphEnd(int i) const;

    bool operator==(const StyledText&) const = default;

private:
    void splitAt(int i);
    void coalesce();
    std::u16string m_text;
    std::vector<FormatRun> m_runs;
};

} // namespace plat
