#pragma once
// A parsed script with a forward cursor. The registry hands out one shared
// object per script, so every player rewinds it before playing.
#include "game/data/StoryFileData.h"

#include <string>
#include <vector>

class StoryFile {
public:
    /** Rows 1..n of a read script; `name` is its text field, for developer errors. */
    StoryFile(const TextTable& rows, std::string name = {});

    /** Back before row 1. */
    void _reset_position() { m_position = 0; }
    bool hasNext() const { return m_position < length(); }
    /** The next row; callers ask hasNext() first. */
    const StoryFileData& getNext();
    /** Characters of the text of the next row, 0 at the end. */
    int getNextStringLength() const;

    int length() const { return static_cast<int>(m_rows.size()); }
    int position() const { return m_position; }
    /** Row 1..length(). */
    const StoryFileData& getRow(int n) const;
    const std::string& name() const { return m_name; }

private:
    std::vector<StoryFileData> m_rows;
    int m_position = 0;
    std::string m_name;
};
