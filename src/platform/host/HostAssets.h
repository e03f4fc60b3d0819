#pragma once
// The assets a host loads at start: the symbol library from <assets>/art and
// the sounds from <assets>/sounds. A missing folder loads nothing; a broken
// file is a DeveloperError naming it.
#include "platform/sound/SoundBank.h"
#include "platform/symbols/SymbolLibrary.h"

#include <filesystem>
#include <functional>
#include <memory>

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

/**
 * The assets folder: $WELL_ASSETS_DIR when set, else an "assets" folder next
 * to the executable or in one of its parents, else the compiled-in fallback.
 * Empty when none exists.
 */
std::filesystem::path findAssetsDir(const std::filesystem::path& executable, const std::filesystem::path& fallback = {});

} // namespace plat
