#pragma once
// The text fields of the library symbol TextMasta: every master table and
// script by field name, in the form a text field reports its text (line
// breaks as carriage returns). Until the symbol library serves the symbol,
// the texts come from assets/content/<fieldName>.txt.
#include <map>
#include <string_view>
#include <string>
#include <vector>

namespace plat { class Container; }

class MasterTexts {
public:
    /** A developer error naming the file (<field>.txt) and line when text follows an empty line. */
    void set(const std::string& field, std::string text);
    bool has(const std::string& field) const { return m_fields.count(field) != 0; }
    /** The text of a field; a developer error naming the field when TextMasta has none. */
    const std::string& text(const std::string& field) const;
    /** Forgets a field (tables are dropped once read). */
    void drop(const std::string& field) { m_fields.erase(field); }
    std::vector<std::string> fieldNames() const;
    size_t size() const { return m_fields.size(); }

    /** Line feeds and CR LF pairs become carriage returns; a UTF-8 byte-order mark is dropped. */
    static std::string toFieldText(std::string fileText);
    /** Text after an empty line (which ends a table) is a developer error naming the file and line. */
    static void checkNothingAfterBlankLine(const std::string& field, const std::string& fieldText);
    /** Every <fieldName>.txt of a directory. A directory that cannot be read is a developer error. */
    static MasterTexts loadDirectory(const std::string& dir);
    /** The text fields of the library clip TextMasta, each under its instance name. */
    static MasterTexts fromTextMasta(const plat::Container& textMasta);

private:
    std::map<std::string, std::string> m_fields;
};
