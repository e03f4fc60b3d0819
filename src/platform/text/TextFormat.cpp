/*
 * Converts alignment and auto-size names to enum values and back, and moves between complete and
 * partial character formats. TextFormat::of fills every field from a CharFormat, intersect then
 * narrows that to what further characters share, and appliedTo goes the other way, laying the set
 * fields over a complete format. Nothing here keeps state between calls.
 */
#include "platform/text/TextFormat.h"

#include <algorithm>
#include <cctype>

namespace plat {

namespace {
bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because the three-iterator std::equal would read past the end
    // of a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for the negative values that a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

std::optional<TextAlign> parseTextAlign(std::string_view s)
{
    if (equalsIgnoreCase(s, "left")) return TextAlign::Left;
    if (equalsIgnoreCase(s, "center")) return TextAlign::Center;
    if (equalsIgnoreCase(s, "right")) return TextAlign::Right;
    if (equalsIgnoreCase(s, "justify")) return TextAlign::Justify;
    return std::nullopt;
}

const char* textAlignName(TextAlign a)
{
    switch (a) {
    case TextAlign::Left: return "LEFT";
    case TextAlign::Center: return "CENTER";
    case TextAlign::Right: return "RIGHT";
    case TextAlign::Justify: return "JUSTIFY";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "LEFT";
}

std::optional<AutoSize> parseAutoSize(std::string_view s)
{
    if (equalsIgnoreCase(s, "none")) return AutoSize::None;
    if (equalsIgnoreCase(s, "left")) return AutoSize::Left;
    if (equalsIgnoreCase(s, "center")) return AutoSize::Center;
    if (equalsIgnoreCase(s, "right")) return AutoSize::Right;
    return std::nullopt;
}

const char* autoSizeName(AutoSize a)
{
    switch (a) {
    case AutoSize::None: return "none";
    case AutoSize::Left: return "left";
    case AutoSize::Center: return "center";
    case AutoSize::Right: return "right";
    }
    return "none";
}

bool CharFormat::sameCharacterLook(const CharFormat& o) const
{
    return font == o.font && size == o.size && color == o.color && bold == o.bold &&
           letterSpacing == o.letterSpacing && kerning == o.kerning;
}

TextFormat TextFormat::of(const CharFormat& f)
{
    TextFormat t;
    t.font = f.font;
    t.size = f.size;
    t.color = f.color;
    t.bold = f.bold;
    t.align = f.align;
    t.leading = f.leading;
    t.letterSpacing = f.letterSpacing;
    t.kerning = f.kerning;
    return t;
}

CharFormat TextFormat::appliedTo(CharFormat base) const
{
    if (font) base.font = *font;
    if (size) base.size = *size;
    // Keeps the stored colour to 24 bits: 0xFF112233 becomes 0x112233.
    if (color) base.color = *color & 0xFFFFFF;
    if (bold) base.bold = *bold;
    if (align) base.align = *align;
    if (leading) base.leading = *leading;
    if (letterSpacing) base.letterSpacing = *letterSpacing;
    if (kerning) base.kerning = *kerning;
    return base;
}

TextFormat TextFormat::characterPart() const
{
    TextFormat t = *this;
    t.align.reset();
    t.leading.reset();
    return t;
}

TextFormat TextFormat::paragraphPart() const
{
    TextFormat t;
    t.align = align;
    t.leading = leading;
    return t;
}

// Fields are only unset here, so the order of the characters does not matter. Starting from size
// 12, a character of size 14 unsets size, and a later 12 does not bring it back.
void TextFormat::intersect(const CharFormat& f)
{
    if (font && *font != f.font) font.reset();
    if (size && *size != f.size) size.reset();
    if (color && *color != f.color) color.reset();
    if (bold && *bold != f.bold) bold.reset();
    if (align && *align != f.align) align.reset();
    if (leading && *leading != f.leading) leading.reset();
    if (letterSpacing && *letterSpacing != f.letterSpacing) letterSpacing.reset();
    if (kerning && *kerning != f.kerning) kerning.reset();
}

bool TextFormat::empty() const
{
    // Tests presence, not value: bold set to false or colour set to 0 still counts as set.
    return !font && !size && !color && !bold && !align && !leading && !letterSpacing && !kerning;
}

} // namespace plat
