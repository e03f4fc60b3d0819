#pragma once
// The typewriter of the talk and story boxes: shows queued text character by
// character at a set number of frames per character, wraps lines itself by
// measuring (any character may end a line, as Japanese needs, though closing
// marks and small kana never open one), scrolls the oldest line out when the
// box is full, colours given words and honours invisible pause marks. Its
// owner steps it once per frame with writeLoop.
//
// Per text the owner calls: optionally clearText, setWriteSpeed, clearColor
// and setColor; then addText; then writeStart; then writeLoop every frame
// until it returns 2.
#include "platform/core/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace plat {
class TextField;
}

class TextWrite {
public:
    /** The line-break mark: addText turns line breaks into it, and in a text it breaks the line. */
    static constexpr const char* LINE_BREAK = "\u0398"; // Θ
    /** A safety bound on the line capacity (a field that never overflows would otherwise be measured forever). */
    static constexpr int LINE_MAX_LIMIT = 200;

    /**
     * Reads the target's formatting markup, switches its own word wrapping
     * off (the typewriter wraps) and counts how many lines fit in it. The
     * target may go before the typewriter; it then writes into nothing.
     */
    explicit TextWrite(plat::TextField& target);
    ~TextWrite();
    TextWrite(const TextWrite&) = delete;
    TextWrite& operator=(const TextWrite&) = delete;

    /** Frames per character; the fraction is cut, and below 1 becomes 1 (1 / row speed from the story players). */
    void setWriteSpeed(double framesPerChar);
    /** Makes a character an invisible pause worth frames extra frames (0 or less: none). */
    void setMachiNoDisp(const std::string& mark, int frames);
    /** A word to colour ("#RRGGBB"; "" shows it uncoloured); filed under its first character, replacing a word with the same one. */
    void setColor(const std::string& word, const std::string& color);
    void clearColor();
    /** Queues a trimmed text; with newLine (and something already queued) it starts on a new line. */
    void addText(const std::string& text, bool newLine = true);
    void writeStart();
    /** One frame: 0 not writing, 1 writing, 2 once when the queue is used up (writing ends). */
    int writeLoop();
    /** Shows the rest at once (only the last lineMax lines stay); nothing while idle. */
    void textAllWrite();
    bool isStart() const { return m_startFlg == 1; }
    /** Empties the field, the queue and the lines and stops; speed, colour words and marks remain. */
    void clearText();

    int getLineMax() const { return m_lineMax; }
    int getLineNum() const { return m_lineNum; }
    const std::string& getTagStart() const { return m_tagStart; }
    const std::string& getTagEnd() const { return m_tagEnd; }

private:
    void refresh();
    /** Whether a line of this markup stays inside the wrap width (measured in the hidden field). */
    bool fits(const std::string& lineMarkup) const;
    /** Whether the next character must open a new line to take its closing marks along. */
    bool mustCarry(const std::string& line, const std::string& p) const;
    std::string piece(size_t index) const;
    bool isMark(const std::string& c) const { return m_machiDummyArray.count(c) != 0; }

    plat::WeakRef<plat::TextField> m_target; // owned by the box's clip, which may go first
    plat::Ref<plat::TextField> m_duumyTextField;
    double m_fieldWidth = 0;
    std::string m_tagStart, m_tagEnd;
    int m_lineMax = 1;

    std::vector<std::string> m_retArray;      // queued characters, UTF-8 each
    std::vector<std::string> m_colorMojiArray; // per queued character: its colour or ""
    size_t m_mojiCnt = 0;
    int m_machiCnt = 0, m_machiMax = 0;
    int m_defMachi = 1;
    int m_kaiCnt = 0;
    int m_lineNum = 0;
    std::vector<std::string> m_lineArray; // markup of the shown lines
    int m_startFlg = 0;
    std::map<std::string, int> m_machiDummyArray;
    std::map<std::string, std::string> m_colorArray;      // word -> colour
    std::map<std::string, std::string> m_colorFirstArray; // first character -> word
};
