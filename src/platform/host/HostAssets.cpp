/*
 * Finds the assets folder and loads from it. findAssetsDir walks the ordered candidates and takes
 * the first that has an art or a sounds folder; loadHostAssets then fills the symbol library and
 * the sound bank from whichever of the two exist.
 */
#include "platform/host/HostAssets.h"

#include "platform/sound/SoundCache.h"
#include "platform/symbols/SymbolLibrary.h"

#include <algorithm>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

HostAssets loadHostAssets(const fs::path& dir, const std::function<void(SymbolLibrary&)>& bindClasses, bool renderSounds)
{
    HostAssets a;
    a.dir = dir;
    a.symbols = std::make_shared<SymbolLibrary>();
    if (bindClasses)
        bindClasses(*a.symbols);
    std::error_code ec;
    // The error_code form makes an unreadable path count as absent instead of throwing.
    if (!dir.empty() && fs::is_directory(dir / "art", ec))
        a.symbols->loadDirectory((dir / "art").string());
    if (!dir.empty() && fs::is_directory(dir / "sounds", ec)) {
        SoundBank::Options o;
        o.render = renderSounds;
        // Off the start-up path, and kept between runs: the first frame never waits for synthesis.
        a.sounds.setRendering({.background = true, .cacheDir = userSoundCacheDir()});
        a.sounds.loadDirectory(dir / "sounds", o);
    }
    return a;
}

static bool looksLikeAssets(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p / "art", ec) || fs::is_directory(p / "sounds", ec);
}

static bool isInside(const fs::path& path, const fs::path& dir)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec), d = fs::weakly_canonical(dir, ec);
    auto rel = p.lexically_relative(d);
    // Compares whole path components, so /b/build2 is not inside /b/build: its relative path
    // starts with "..". The directory itself gives "." and counts as inside.
    return !rel.empty() && *rel.begin() != "..";
}

std::vector<fs::path> assetsCandidates(const AssetsSearch& s)
{
    std::vector<fs::path> out;
    if (!s.environment.empty())
        out.emplace_back(s.environment);
    if (!s.programDir.empty()) {
        out.push_back(s.programDir / "assets");
        if (!s.installedRelative.empty())
            out.push_back((s.programDir / s.installedRelative).lexically_normal());
    }
    std::string dirs = s.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : s.xdgDataDirs;
    // For "/a::/b" the pieces are "/a", an empty one that is dropped, and "/b"; start then becomes
    // 7, past the size of 6, and the loop ends.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string d = dirs.substr(start, end - start);
        // Relative entries are invalid in XDG_DATA_DIRS and are skipped.
        if (!d.empty() && d.front() == '/')
            out.push_back(fs::path(d) / "well" / "assets");
        start = end + 1;
    }
    if (!s.sourceAssets.empty() && !s.buildDir.empty() && !s.programDir.empty() && isInside(s.programDir, s.buildDir))
        out.push_back(s.sourceAssets);
    return out;
}

fs::path findAssetsDir(const AssetsSearch& s)
{
    // A folder named by the environment is passed over like the others when it holds neither art
    // nor sounds.
    for (const fs::path& p : assetsCandidates(s))
        if (looksLikeAssets(p))
            return p;
    return {};
}

} // namespace plat
