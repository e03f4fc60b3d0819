#pragma once
// Rendered recipes kept on disk, so a later start reads the samples instead of
// synthesizing them again. A file is named by a hash of the recipe's text,
// the sample rate and the synthesis version: a changed recipe, or a changed
// synthesizer, simply misses. A damaged or foreign file misses too (and is
// written again); a cache that cannot be written is traced and left alone.
#include "platform/sound/PcmData.h"
#include "platform/sound/SoundRecipe.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace plat {

/** The user's cache folder for sounds: $XDG_CACHE_HOME/well/sounds, else ~/.cache/well/sounds; empty when neither is known. */
std::filesystem::path userSoundCacheDir();

class SoundCache {
public:
    explicit SoundCache(std::filesystem::path dir) : m_dir(std::move(dir)) {}

    /** The file name of the recipe's samples at this rate (16 hex digits and ".pcm"). */
    static std::string keyOf(const SoundRecipe& recipe, int sampleRate);

    /** The samples, when a sound file of this key with the expected shape is there and whole. */
    std::optional<PcmData> load(const std::string& key, size_t frames, int channels, int sampleRate) const;
    /** Whether a file of this key and shape is there (its samples are checked when it is loaded). */
    bool has(const std::string& key, size_t frames, int channels, int sampleRate) const;
    /** Writes the samples (through a temporary file, so a reader never sees half of one); false when it could not. */
    bool store(const std::string& key, const PcmData& pcm) const;

    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
    mutable std::atomic<bool> m_traced{false}; // a folder that cannot be written is said once
};

} // namespace plat
