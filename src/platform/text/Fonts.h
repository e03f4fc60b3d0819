#pragma once
// The fonts every text field uses, pinned by the program.
//
// Once per process a fontconfig configuration is built that holds only the
// Noto CJK files of the Debian package fonts-noto-cjk, so that layout does not
// depend on the machine's fonts or locale. It is also made fontconfig's
// current configuration, so nothing in the process loads the machine's one. All layouts are made on one
// Pango context with language "ja" (Japanese glyph shapes for unified Han),
// glyph positions not rounded and metric hinting off, so that text drawn under
// a scale keeps the same line breaks and widths.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace plat {

class Fonts {
public:
    static constexpr const char* kSansFamily = "Noto Sans CJK JP";
    static constexpr const char* kSerifFamily = "Noto Serif CJK JP";
    static constexpr const char* kMonoFamily = "Noto Sans Mono CJK JP";
    /** The Debian package that provides the fonts. */
    static constexpr const char* kPackage = "fonts-noto-cjk";

    /** The process-wide fonts, set up on first use. Throws DeveloperError naming the package when the fonts are missing. */
    static Fonts& instance();

    /** The context all text layouts are made on. */
    PangoContext* context() const { return m_context; }

    /**
     * The family for a face name of the art: "_ゴシック", "_sans", "Gothic" and
     * unknown names give the sans family; "_明朝", "_serif", "Mincho" the serif
     * family; "_typewriter", "_等幅" the monospaced one.
     */
    std::string familyFor(std::string_view face) const;
    /** Adds or replaces an exact face-name mapping (for face names of new art). */
    void mapFace(std::string face, std::string family);

    /** The font files loaded. */
    const std::vector<std::string>& files() const { return m_files; }
    /** Whether the serif files were found; without them serif faces fall back to sans. */
    bool hasSerif() const { return m_hasSerif; }

    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

private:
    Fonts();
    std::vector<std::string> m_files;
    bool m_hasSerif = false;
    PangoFontMap* m_fontMap = nullptr;
    PangoContext* m_context = nullptr;
    std::unordered_map<std::string, std::string> m_faces; // lower-cased face -> family
};

} // namespace plat
