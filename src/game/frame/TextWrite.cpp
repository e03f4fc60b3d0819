#include "game/frame/TextWrite.h"

#include "game/frame/LineStartRule.h"
#include "game/frame/Utility.h"
#include "platform/text/TextField.h"
#include "platform/text/Utf.h"

#include <cmath>

namespace {

std::vector<std::string> splitChars(std::string_view text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t from = i;
        plat::utf::decodeUtf8(text, i);
        if (i == from) ++i; // never stall on a broken byte
        out.emplace_back(text.substr(from, i - from));
    }
    return out;
}

// A shown character goes into markup: the few characters markup reserves are escaped.
std::string escapeChar(const std::string& c)
{
    if (c == "<") return "&lt;";
    if (c == ">") return "&gt;";
    if (c == "&") return "&amp;";
    return c;
}

} // namespace

TextWrite::TextWrite(plat::TextField& target) : m_target(&target)
{
    // The markup the field wraps around its text, found by showing one character.
    std::string remembered = target.htmlText();
    target.setHtmlText("あ");
    std::string probe = target.htmlText();
    size_t at = probe.find("あ");
    if (at != std::string::npos) {
        m_tagStart = probe.substr(0, at);
        m_tagEnd = probe.substr(at + std::string("あ").size());
    }
    target.setHtmlText(remembered);

    target.setWordWrap(false);
    m_fieldWidth = target.width();

    m_duumyTextField = plat::TextField::create();
    m_duumyTextField->copySettingsFrom(target);
    m_duumyTextField->setWordWrap(false);
    // Measured without auto-size: a field that grows with its text would never overflow.
    m_duumyTextField->setAutoSize(plat::AutoSize::None);

    m_lineMax = 1;
    std::string lines = "あ";
    for (int k = 2; k <= LINE_MAX_LIMIT; ++k) {
        lines += "\rあ";
        m_duumyTextField->setText(lines);
        if (m_duumyTextField->textHeight() > target.height()) break;
        m_lineMax = k;
    }
    m_duumyTextField->setText("");
}

TextWrite::~TextWrite() = default;

void TextWrite::setWriteSpeed(double framesPerChar)
{
    m_defMachi = MyUtil::framesPerChar(framesPerChar);
}

void TextWrite::setMachiNoDisp(const std::string& mark, int frames)
{
    if (mark.empty()) return;
    m_machiDummyArray[mark] = frames;
}

void TextWrite::setColor(const std::string& word, const std::string& color)
{
    if (word.empty()) return;
    m_colorArray[word] = color;
    m_colorFirstArray[splitChars(word).front()] = word;
}

void TextWrite::clearColor()
{
    m_colorArray.clear();
    m_colorFirstArray.clear();
}

void TextWrite::addText(const std::string& text, bool newLine)
{
    std::string t = MyUtil::trim(text);
    std::vector<std::string> chars;
    if (newLine && !m_retArray.empty()) chars.emplace_back(LINE_BREAK);
    for (std::string& c : splitChars(t)) {
        if (c == "\n" || c == "\r") c = LINE_BREAK;
        chars.push_back(std::move(c));
    }

    size_t base = m_retArray.size();
    m_retArray.insert(m_retArray.end(), chars.begin(), chars.end());
    m_colorMojiArray.resize(m_retArray.size());

    const size_t len = chars.size();
    for (size_t i = 0; i < len; ++i) {
        auto first = m_colorFirstArray.find(chars[i]);
        if (first == m_colorFirstArray.end()) continue;
        const std::string& word = first->second;
        std::vector<std::string> w = splitChars(word);
        if (i + w.size() > len) continue;
        // Compare the rest of the word, skipping pause marks in the text. Every
        // read is bounded: marks may push the match past the end of the text.
        size_t j = i + 1;
        bool match = true;
        for (size_t k = 1; k < w.size() && match; ++k) {
            while (j < len && isMark(chars[j])) ++j;
            if (j >= len || chars[j] != w[k]) match = false;
            else ++j;
        }
        if (!match) continue;
        const std::string& color = m_colorArray[word];
        for (size_t p = i; p < j; ++p)
            if (!isMark(chars[p])) m_colorMojiArray[base + p] = color;
    }
}

void TextWrite::writeStart()
{
    if (m_startFlg == 1) return;
    m_machiMax = m_defMachi;
    m_machiCnt = m_machiMax;
    m_startFlg = 1;
}

std::string TextWrite::piece(size_t index) const
{
    const std::string c = escapeChar(m_retArray[index]);
    const std::string& color = m_colorMojiArray[index];
    if (color.empty()) return c;
    return "<FONT COLOR=\"" + color + "\">" + c + "</FONT>";
}

int TextWrite::writeLoop()
{
    if (m_startFlg != 1) return 0;
    const int s = m_defMachi;
    // Each pass is one run of the step; a pause mark or a wrap runs it again at once.
    // Every pass either consumes a character or closes a line that holds one, so this ends.
    for (;;) {
        if (m_mojiCnt >= m_retArray.size()) {
            m_startFlg = 0;
            return 2;
        }
        ++m_machiCnt;
        if (m_machiCnt < m_machiMax) return 1;
        m_machiCnt = 0;
        const std::string& c = m_retArray[m_mojiCnt];

        if (c == LINE_BREAK) {
            m_machiMax = 0;
            refresh();
            ++m_mojiCnt;
            m_kaiCnt = 0;
            return 1;
        }
        auto mark = m_machiDummyArray.find(c);
        if (mark != m_machiDummyArray.end()) {
            m_machiMax = mark->second > 0 ? mark->second + s : s;
            ++m_mojiCnt;
            continue;
        }

        if (m_kaiCnt == 0) {
            ++m_lineNum;
            if (m_lineNum > m_lineMax) {
                m_lineArray.erase(m_lineArray.begin());
                m_lineNum = m_lineMax;
            }
            m_lineArray.emplace_back();
        }
        std::string& line = m_lineArray.back();
        std::string p = piece(m_mojiCnt);
        // A line that holds nothing yet takes the character however wide it is:
        // wrapping it would only open another empty line, for ever.
        if (m_kaiCnt > 0 && (!fits(line + p) || mustCarry(line, p))) {
            m_kaiCnt = 0;
            continue;
        }
        line += p;
        refresh();
        m_machiMax = s;
        ++m_kaiCnt;
        ++m_mojiCnt;
        return 1;
    }
}

bool TextWrite::fits(const std::string& lineMarkup) const
{
    m_duumyTextField->setHtmlText(m_tagStart + lineMarkup + m_tagEnd);
    return m_duumyTextField->textWidth() <= m_fieldWidth - 3;
}

bool TextWrite::mustCarry(const std::string& line, const std::string& p) const
{
    // The next character fits; the closing marks and small kana right after it
    // may not open the next line, so when they would overflow it goes down
    // with them. A run too long for any line is left to wrap by character.
    if (LineStartRule::mayNotOpenLine(m_retArray[m_mojiCnt])) return false;
    std::string run;
    for (size_t i = m_mojiCnt + 1; i < m_retArray.size(); ++i) {
        const std::string& next = m_retArray[i];
        if (isMark(next)) continue;
        if (next == LINE_BREAK || !LineStartRule::mayNotOpenLine(next)) break;
        run += piece(i);
    }
    return !run.empty() && !fits(line + p + run) && fits(p + run);
}

void TextWrite::textAllWrite()
{
    if (m_startFlg != 1) return;
    // Any answer but "still writing" ends it, so this cannot spin on an idle typewriter.
    while (writeLoop() == 1) {
    }
}

void TextWrite::clearText()
{
    if (plat::Ref<plat::TextField> target = m_target.lock()) target->setHtmlText("");
    m_duumyTextField->setHtmlText("");
    m_retArray.clear();
    m_colorMojiArray.clear();
    m_lineArray.clear();
    m_mojiCnt = 0;
    m_machiCnt = 0;
    m_kaiCnt = 0;
    m_lineNum = 0;
    m_startFlg = 0;
}

void TextWrite::refresh()
{
    plat::Ref<plat::TextField> target = m_target.lock();
    if (!target) return;
    std::string html = m_tagStart;
    for (size_t i = 0; i < m_lineArray.size(); ++i) {
        if (i) html += '\r';
        html += m_lineArray[i];
    }
    html += m_tagEnd;
    target->setHtmlText(html);
}
