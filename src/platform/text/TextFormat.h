#pragma once
// Character and paragraph formats of text fields.
//
// TextFormat is the caller's view: every field is optional, and an unset field
// means "leave as it is" when applied and "not uniform" when read back.
// CharFormat is the complete format that each character of a field carries.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class TextAlign { Left, Center, Right, Justify };

/** How a field's box follows its text; None keeps the box as set. */
enum class AutoSize { None, Left, Center, Right };

/** "LEFT", "CENTER", "RIGHT", "JUSTIFY" (any case); nullopt for anything else. */
std::optional<TextAlign> parseTextAlign(std::string_view s);
/** Upper-case name as written in htmlText ("LEFT", ...). */
const char* textAlignName(TextAlign a);
/** "none", "left", "center", "right" (any case); nullopt for anything else. */
std::optional<AutoSize> parseAutoSize(std::string_view s);
const char* autoSizeName(AutoSize a);

/** A complete format: what one character is drawn with. */
struct CharFormat {
    /** The face name as the art gives it ("_ゴシック", "Mincho", ...); Fonts maps it to a family. */
    std::string font = "_sans";
    /** Pixels (the original's points at 72 dpi). */
    double size = 12;
    /** 0xRRGGBB. */
    uint32_t color = 0x000000;
    bool bold = false;
    // Paragraph-level fields: a paragraph uses those of its first character.
    TextAlign align = TextAlign::Left;
    /** Extra pixels between lines. */
    double leading = 0;
    /** Extra pixels after each character. */
    double letterSpacing = 0;
    bool kerning = false;

    bool operator==(const CharFormat&) const = default;
    /** Equal in everything but the paragraph-level fields (align, leading). */
    bool sameCharacterLook(const CharFormat& o) const;
};

/** A partial format; unset fields are left alone when applied. */
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<TextAlign> align;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;

    /** Every field set from a complete format. */
    static TextFormat of(const CharFormat& f);
    /** base with this format's set fields applied. */
    CharFormat appliedTo(CharFormat base) const;
    /** Only the character-level fields (font, size, colour, bold, spacing, kerning). */
    TextFormat characterPart() const;
    /** Only the paragraph-level fields (align, leading). */
    TextFormat paragraphPart() const;
    /** Unsets every field that differs from f (used to read a range back). */
    void intersect(const CharFormat& f);
    bool empty() const;
    bool operator==(const TextFormat&) const = default;
};

} // namespace plat
