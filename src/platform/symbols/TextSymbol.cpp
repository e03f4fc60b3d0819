/*
 * Builds a text field from a text symbol's definition by copying its size, format and box
 * settings, then its content, and turning on auto-sizing at the end.
 */
#include "platform/symbols/TextSymbol.h"

#include "platform/text/TextField.h"

namespace plat {

Ref<TextField> makeTextField(const TextDef& def)
{
    Ref<TextField> tf = TextField::create();
    tf->setWidth(def.width);
    tf->setHeight(def.height);
    TextFormat f;
    f.font = def.font;
    f.size = def.size;
    f.color = def.color;
    f.bold = def.bold;
    f.kerning = def.kerning;
    // A name that does not parse as an alignment falls back to left, just as an unparsed auto-size
    // name falls back to none below.
    f.align = parseTextAlign(def.align).value_or(TextAlign::Left);
    f.leading = def.leading;
    f.letterSpacing = def.letterSpacing;
    tf->setDefaultTextFormat(f);
    tf->setMultiline(def.multiline);
    tf->setWordWrap(def.wordWrap);
    tf->setSelectable(def.selectable);
    tf->setBorder(def.border);
    tf->setBorderColor(def.borderColor);
    tf->setBackground(def.background);
    tf->setBackgroundColor(def.backgroundColor);
    // Markup wins when a definition has both; the plain text is then ignored.
    if (!def.htmlText.empty())
        tf->setHtmlText(def.htmlText);
    else
        tf->setText(def.text);
    // Last, so that the box fits the text it starts with.
    tf->setAutoSize(parseAutoSize(def.autoSize).value_or(AutoSize::None));
    return tf;
}

} // namespace plat
