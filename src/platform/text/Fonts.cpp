#include "platform/text/Fonts.h"

#include "platform/core/Error.h"
#include "platform/core/Sanitizers.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace plat {

namespace {

constexpr const char* kPackageDir = "/usr/share/fonts/opentype/noto";

struct FontFiles {
    std::vector<std::string> sans, serif;
};

std::string lower(std::string_view s)
{
    std::string r(s);
    for (auto& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool contains(std::string_view hay, std::string_view needle) { return hay.find(needle) != std::string_view::npos; }

/** Files of a family known to the machine's own fontconfig setup. */
std::vector<std::string> systemFilesOf(FcConfig* sys, const char* family)
{
    std::vector<std::string> out;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* set = FcFontList(sys, pat, os)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                out.emplace_back(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

FontFiles findFontFiles()
{
    namespace fs = std::filesystem;
    FontFiles f;
    std::error_code ec;
    for (const char* name : {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"})
        if (fs::is_regular_file(fs::path(kPackageDir) / name, ec))
            f.sans.push_back((fs::path(kPackageDir) / name).string());
    for (const char* name : {"NotoSerifCJK-Regular.ttc", "NotoSerifCJK-Bold.ttc"})
        if (fs::is_regular_file(fs::path(kPackageDir) / name, ec))
            f.serif.push_back((fs::path(kPackageDir) / name).string());
    if (!f.sans.empty() && !f.serif.empty())
        return f;
    // Not at the package's place: ask the machine's fontconfig where they are.
    if (FcConfig* sys = FcInitLoadConfigAndFonts()) {
        if (f.sans.empty()) f.sans = systemFilesOf(sys, Fonts::kSansFamily);
        if (f.serif.empty()) f.serif = systemFilesOf(sys, Fonts::kSerifFamily);
        FcConfigDestroy(sys);
    }
    return f;
}

bool hasFamily(FcConfig* config, const char* family)
{
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, pat, os);
    bool found = set && set->nfont > 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return found;
}

/** A configuration with only the given files. Whole directories go through the system font cache (fast); other files are scanned. */
FcConfig* makeConfig(const std::vector<std::string>& files)
{
    namespace fs = std::filesystem;
    FcConfig* config = FcConfigCreate();
    std::set<std::string> dirs;
    std::vector<std::string> loose;
    for (auto& file : files) {
        if (fs::path(file).parent_path() == fs::path(kPackageDir))
            dirs.insert(kPackageDir);
        else
            loose.push_back(file);
    }
    std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
    for (auto& d : dirs)
        xml += "<dir>" + d + "</dir>";
    xml += "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
    FcConfigBuildFonts(config);
    for (auto& file : loose)
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
    return config;
}

} // namespace

Fonts& Fonts::instance()
{
    // Never destroyed: a layout may outlive every static, and Pango keeps worker threads on the font map.
    static Fonts* fonts = new Fonts();
    return *fonts;
}

Fonts::Fonts()
{
    FontFiles found = findFontFiles();
    if (found.sans.empty())
        throw DeveloperError(std::string("Japanese text needs the font \"") + kSansFamily + "\", which is neither in " + kPackageDir +
                             " nor known to fontconfig. Install the Debian package " + kPackage + " (apt-get install " + kPackage + ").");
    m_files = found.sans;
    m_files.insert(m_files.end(), found.serif.begin(), found.serif.end());

    FcConfig* config = makeConfig(m_files);
    if (!hasFamily(config, kSansFamily)) {
        FcConfigDestroy(config);
        throw DeveloperError(std::string("The font file ") + m_files.front() + " does not provide \"" + kSansFamily +
                             "\". Reinstall the Debian package " + kPackage + ".");
    }
    m_hasSerif = hasFamily(config, kSerifFamily);

    // Current before the font map exists: Pango's start-up thread then finds a configuration and loads no other.
    FcConfigSetCurrent(config);
    m_fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_fontMap), config);
    FcConfigDestroy(config); // fontconfig and the font map hold their own references

    m_context = pango_font_map_create_context(m_fontMap);
    pango_context_set_language(m_context, pango_language_from_string("ja"));
    pango_context_set_round_glyph_positions(m_context, FALSE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(m_context, options);
    cairo_font_options_destroy(options);

    const std::string serif = m_hasSerif ? kSerifFamily : kSansFamily;
    for (const char* f : {"_sans", "_ゴシック", "gothic", "sans", "sans-serif", "ゴシック"})
        m_faces[f] = kSansFamily;
    for (const char* f : {"_serif", "_明朝", "mincho", "serif", "明朝"})
        m_faces[f] = serif;
    for (const char* f : {"_typewriter", "_等幅", "monospace", "等幅"})
        m_faces[f] = kMonoFamily;
}

std::string Fonts::familyFor(std::string_view face) const
{
    std::string key = lower(face);
    if (auto it = m_faces.find(key); it != m_faces.end())
        return it->second;
    // Names from other systems ("ＭＳ Ｐゴシック", "Hiragino Mincho ProN", ...) by their kind.
    if (contains(key, "mono") || contains(key, "typewriter") || contains(key, "等幅") || contains(key, "courier"))
        return kMonoFamily;
    if (contains(key, "sans") || contains(key, "gothic") || contains(key, "ゴシック") || contains(key, "ｺﾞｼｯｸ") || contains(key, "角ゴ"))
        return kSansFamily;
    if (contains(key, "serif") || contains(key, "mincho") || contains(key, "明朝"))
        return m_hasSerif ? kSerifFamily : kSansFamily;
    return kSansFamily;
}

void Fonts::mapFace(std::string face, std::string family)
{
    m_faces[lower(face)] = std::move(family);
}

} // namespace plat

#if WELL_ADDRESS_SANITIZER
// fontconfig keeps the element arrays of its patterns as offsets from the
// pattern, not as pointers, so a leak checker reports every pattern still alive
// at exit (Pango's font caches and worker thread hold some) as lost.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
