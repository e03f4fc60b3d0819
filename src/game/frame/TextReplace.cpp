#include "game/frame/TextReplace.h"

#include "platform/text/TextField.h"

namespace {

// The first occurrence of key in the text of markup, skipping tags, or npos.
size_t findInText(const std::string& markup, const std::string& key, size_t from = 0)
{
    bool inTag = false;
    for (size_t i = from; i < markup.size(); ++i) {
        char c = markup[i];
        if (inTag) {
            if (c == '>') inTag = false;
            continue;
        }
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (markup.compare(i, key.size(), key) == 0) {
            // The whole key must lie in text, not run into a tag.
            if (markup.find('<', i) >= i + key.size()) return i;
        }
    }
    return std::string::npos;
}

} // namespace

TextReplace::TextReplace(plat::TextField& field) : m_field(&field), m_template(field.htmlText()) {}

std::string TextReplace::fill(const std::string& templ, const std::map<std::string, std::string>& values)
{
    std::string out = templ;
    for (const auto& [key, value] : values) {
        if (key.empty()) continue;
        size_t at = findInText(out, key);
        if (at != std::string::npos) out.replace(at, key.size(), value);
    }
    return out;
}

void TextReplace::replace(const std::map<std::string, std::string>& values)
{
    plat::Ref<plat::TextField> field = m_field.lock();
    if (!field) return;
    field->setHtmlText(fill(m_template, values));
}
