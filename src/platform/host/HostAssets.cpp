#include "platform/host/HostAssets.h"

#include "platform/sound/SoundCache.h"
#include "platform/symbols/SymbolLibrary.h"

#include <cstdlib>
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

fs::path findAssetsDir(const fs::path& executable, const fs::path& fallback)
{
    if (const char* env = std::getenv("WELL_ASSETS_DIR"); env && *env)
        return fs::path(env);
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(executable, ec);
    if (ec)
        exe = executable;
    for (fs::path d = exe.parent_path(); !d.empty(); d = d.parent_path()) {
        if (looksLikeAssets(d / "assets"))
            return d / "assets";
        if (d == d.parent_path())
            break;
    }
    if (!fallback.empty() && looksLikeAssets(fallback))
        return fallback;
    return {};
}

} // namespace plat
