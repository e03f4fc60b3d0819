/*
 * Keeps a UTF-16 string and its format runs in step. Appending extends the last run or starts a
 * new one, while restyling a range cuts runs at both ends, rewrites those inside and merges
 * neighbours that became equal.
 */
#include "platform/text/StyledText.h"

#include <algorithm>
#include <cassert>

namespace plat {

void StyledText::clear()
{
    m_text.clear();
    m_runs.clear();
}

void StyledText::append(std::u16string_view s, const CharFormat& f)
{
    if (s.empty())
        return;
    int begin = length();
    m_text.append(s);
    if (!m_runs.empty() && m_runs.back().format == f)
        m_runs.back().end = length();
    else
        m_runs.push_back({begin, length(), f});
}

const CharFormat& StyledText::formatAt(int i) const
{
    assert(i >= 0 && i < length());
    // Finds the first run ending after i; ends are exclusive, so with runs [0,3) and [3,5), index
    // 3 lands in the second.
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), i,
        [](int v, const FormatRun& r) { return v < r.end; });
    return it->format;
}

void StyledText::splitAt(int i)
{
    if (i <= 0 || i >= length())
        return;
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), i,
        [](int v, const FormatRun& r) { return v < r.end; });
    if (it == m_runs.end() || it->begin == i)
        return;
    FormatRun tail = *it;
    tail.begin = i;
    it->end = i;
    // Inserting invalidates it, so the left half is shortened first.
    m_runs.insert(it + 1, tail);
}

void StyledText::coalesce()
{
    std::vector<FormatRun> out;
    out.reserve(m_runs.size());
    for (auto& r : m_runs) {
        if (!out.empty() && out.back().format == r.format)
            out.back().end = r.end;
        else
            out.push_back(r);
    }
    m_runs.swap(out);
}

void StyledText::applyFormat(int begin, int end, const TextFormat& f)
{
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (begin == end || f.empty())
        return;
    splitAt(begin);
    splitAt(end);
    // After both splits no run straddles a boundary, so whole runs can be restyled.
    for (auto& r : m_runs)
        if (r.begin >= begin && r.end <= end)
            r.format = f.appliedTo(r.format);
    coalesce();
}

int StyledText::paragraphStart(int i) const
{
    // A '\r' belongs to the paragraph it ends: in "ab\rcd", index 2 gives 0 and index 3 gives 3.
    i = std::clamp(i, 0, length());
    while (i > 0 && m_text[i - 1] != u'\r')
        --i;
    return i;
}

int StyledText::paragraphEnd(int i) const
{
    i = std::clamp(i, 0, length());
    while (i < length() && m_text[i] != u'\r')
        ++i;
    return i;
}

} // namespace plat
