#pragma once
// The assets a host loads at start: the symbol library from <assets>/art and
// the sounds from <assets>/sounds. A missing folder loads nothing; a broken
// file is a DeveloperError naming it.
#include "platform/sound/SoundBank.h"
#include "platform/symbols/SymbolLibrary.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct HostAssets {
    std::filesystem::path dir;
    std::shared_ptr<SymbolLibrary> symbols;
    SoundBank sounds;
};

/**
 * Loads the assets under dir. bindClasses (the game's registration function)
 * binds C++ classes to clip symbols before anything is made. renderSounds
 * false keeps only the sounds' lengths (a headless run hears nothing); true
 * renders them on worker threads after this returns, through the user's
 * sound cache.
 */
HostAssets loadHostAssets(const std::filesystem::path& dir, const std::function<void(SymbolLibrary&)>& bindClasses,
                          bool renderSounds);

/** Where a program looks for its assets folder when none is named. */
struct AssetsSearch {
    /** $WELL_ASSETS_DIR: wins over every place below. */
    std::string environment;
    /** The folder of the running program (SDL_GetBasePath()). */
    std::filesystem::path programDir;
    /** From programDir to the installed assets, e.g. "../share/well/assets". */
    std::filesystem::path installedRelative;
    /** $XDG_DATA_DIRS, ':'-separated; empty means "/usr/local/share:/usr/share". */
    std::string xdgDataDirs;
    /** The source tree's assets, used only by a program inside buildDir (a build, never an install). */
    std::filesystem::path sourceAssets;
    std::filesystem::path buildDir;
};

/**
 * The folders tried, in order: the environment's, "assets" beside the
 * program, the installed relative one, "well/assets" under each data dir,
 * then the source tree's.
 */
std::vector<std::filesystem::path> assetsCandidates(const AssetsSearch& search);

/** The first candidate that holds art or sounds; empty when none does. */
std::filesystem::path findAssetsDir(const AssetsSearch& search);

} // namespace plat
