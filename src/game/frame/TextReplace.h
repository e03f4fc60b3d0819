#pragma once
// Fills the upper-case placeholder words ("NNN", "TITLE", "HH", ...) of a text
// field laid out in the editor, keeping the field's own formatting. The
// field's HTML text at construction is the template; every replace starts
// again from it, so one filler serves any number of refills.
#include "platform/core/Ref.h"

#include <map>
#include <string>

namespace plat {
class TextField;
}

class TextReplace {
public:
    /** The field's current HTML text becomes the template. */
    explicit TextReplace(plat::TextField& field);

    /**
     * From the template, replaces the first occurrence of each key (exact,
     * case-sensitive, in the text and never inside a tag) by its value, and
     * sets the result as the field's HTML text. Values go in as markup (a
     * value may carry its own font tags). A key the template lacks changes
     * nothing. Does nothing once the field is gone.
     */
    void replace(const std::map<std::string, std::string>& values);

    const std::string& getTemplate() const { return m_template; }

    /** The template with the keys filled, as replace sets it (no field needed). */
    static std::string fill(const std::string& templ, const std::map<std::string, std::string>& values);

private:
    plat::WeakRef<plat::TextField> m_field; // the field belongs to its clip, which may go first
    std::string m_template;
};
