/*
 * Collects master texts by field name, from a directory of files or from the text fields of a
 * clip. Both loaders pass each text through toFieldText and then set, so stored text has carriage
 * returns as its only line breaks and nothing after the blank line that ends a table. The order
 * matters, as the blank line check splits at carriage returns alone.
 */
#include "game/data/MasterTexts.h"

#include "platform/display/Container.h"
#include "platform/text/TextField.h"

#include "platform/core/Error.h"

#include <filesystem>
#include <fstream>
#include <sstream>

void MasterTexts::set(const std::string& field, std::string text)
{
    // The check comes first, so a rejected text leaves the stored fields unchanged. An accepted
    // one replaces an earlier text of the same name.
    checkNothingAfterBlankLine(field, text);
    m_fields[field] = std::move(text);
}

void MasterTexts::checkNothingAfterBlankLine(const std::string& field, const std::string& text)
{
    // The table reader ends a table at the first empty line (after the text's
    // leading and trailing blanks are trimmed): whatever follows would be lost.
    auto blank = [](std::string_view line) { return line.find_first_not_of(" \t\n\f\v") == std::string_view::npos; };
    std::string_view rest = text;
    bool started = false, ended = false;
    for (int lineNo = 1;; ++lineNo) {
        size_t cr = rest.find('\r');
        std::string_view line = rest.substr(0, cr);
        if (ended && !blank(line))
            throw plat::DeveloperError("★ERROR:" + field + ".txt の " + std::to_string(lineNo) +
                                       " 行目: 空行の後に文字がある(表は空行で終わるので、ここから先は読まれない)");
        // Only a completely empty line ends the table; one holding spaces does not. Empty lines
        // before the first text are ignored because started is still false.
        if (started && line.empty())
            ended = true;
        if (!blank(line))
            started = true;
        if (cr == std::string_view::npos)
            break;
        rest.remove_prefix(cr + 1);
    }
}

const std::string& MasterTexts::text(const std::string& field) const
{
    auto it = m_fields.find(field);
    if (it == m_fields.end()) throw plat::DeveloperError("★ERROR:TextMastaにテキストフィールド「" + field + "」が無い");
    return it->second;
}

std::vector<std::string> MasterTexts::fieldNames() const
{
    std::vector<std::string> out;
    for (auto& [k, v] : m_fields) out.push_back(k);
    return out;
}

std::string MasterTexts::toFieldText(std::string fileText)
{
    size_t start = fileText.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string out;
    out.reserve(fileText.size());
    for (size_t i = start; i < fileText.size(); ++i) {
        char c = fileText[i];
        if (c == '\r') {
            out += '\r';
            // Skipping the line feed of a pair keeps "a\r\nb" at two lines; otherwise an empty
            // line would appear between them and end the table.
            if (i + 1 < fileText.size() && fileText[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += '\r';
        } else {
            out += c;
        }
    }
    return out;
}

MasterTexts MasterTexts::fromTextMasta(const plat::Container& textMasta)
{
    MasterTexts texts;
    // Only direct children that are text fields are taken; other display objects are passed over.
    for (const auto& child : textMasta.children())
        if (auto* field = dynamic_cast<const plat::TextField*>(child.get()))
            texts.set(field->name(), toFieldText(field->text()));
    return texts;
}

MasterTexts MasterTexts::loadDirectory(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) throw plat::DeveloperError("★ERROR:マスタのフォルダ " + dir + " が読めない: " + ec.message());
    MasterTexts texts;
    for (const fs::directory_entry& e : it) {
        if (!e.is_regular_file() || e.path().extension() != ".txt") continue;
        // Binary mode leaves the line breaks as stored, so toFieldText alone decides how they are
        // converted.
        std::ifstream in(e.path(), std::ios::binary);
        if (!in) throw plat::DeveloperError("★ERROR:マスタのファイル " + e.path().string() + " が読めない");
        std::ostringstream buf;
        buf << in.rdbuf();
        texts.set(e.path().stem().string(), toFieldText(buf.str()));
    }
    return texts;
}
