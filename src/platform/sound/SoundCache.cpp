/*
 * Turns a recipe into a file name and keeps its samples under that name as a fixed header followed
 * by raw 16-bit samples. Reads compare the header with the shape the caller expects, and any
 * mismatch or I/O failure counts as a miss, so the caller renders instead. An empty folder turns
 * reads into misses and writes into failures. The only state that changes is the flag for the
 * one-time trace.
 */
#include "platform/sound/SoundCache.h"

#include "platform/core/Error.h"
#include "platform/sound/Synth.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace {

// "WPC1" read as a little-endian word: a file from a machine of the other byte order misses.
constexpr uint32_t kMagic = 0x31435057u;

// Written and read as raw memory: four 4-byte and two 8-byte fields, 32 bytes in all. Changing the
// layout makes existing files unreadable, so change the magic with it.
struct Header {
    uint32_t magic = kMagic;
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
    uint32_t reserved = 0;
    uint64_t frames = 0;
    uint64_t checksum = 0;
};

uint64_t fnv1a(const void* data, size_t n, uint64_t h = 0xcbf29ce484222325ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace

fs::path userSoundCacheDir()
{
    // Only an absolute path counts; a relative one falls through to HOME.
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/')
        return fs::path(x) / "well" / "sounds";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "well" / "sounds";
    return {};
}

std::string SoundCache::keyOf(const SoundRecipe& recipe, int sampleRate)
{
    std::string text = "synth " + std::to_string(kSynthVersion) + " rate " + std::to_string(sampleRate) + "\n" + recipe.source;
    // 16 hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(text.data(), text.size())));
    return std::string(hex) + ".pcm";
}

std::optional<PcmData> SoundCache::load(const std::string& key, size_t frames, int channels, int sampleRate) const
{
    if (m_dir.empty())
        return std::nullopt;
    std::ifstream in(m_dir / key, std::ios::binary);
    if (!in)
        return std::nullopt;
    Header h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kMagic || h.sampleRate != uint32_t(sampleRate) ||
        h.channels != uint32_t(channels) || h.frames != frames)
        return std::nullopt;
    PcmData pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    // Sized from the caller's frame count, which the header has just matched, so a damaged header
    // cannot ask for a huge buffer.
    pcm.samples.resize(frames * size_t(channels));
    const auto bytes = std::streamsize(pcm.samples.size() * sizeof(int16_t));
    // The peek rejects a file with extra bytes after the samples.
    if (!in.read(reinterpret_cast<char*>(pcm.samples.data()), bytes) || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    if (fnv1a(pcm.samples.data(), size_t(bytes)) != h.checksum)
        return std::nullopt;
    return pcm;
}

// Compares header and file size without reading samples: 1000 stereo frames need 32 + 1000 * 2 * 2
// = 4032 bytes. Altered samples of the right size pass here and fail the checksum in load().
bool SoundCache::has(const std::string& key, size_t frames, int channels, int sampleRate) const
{
    if (m_dir.empty())
        return false;
    std::ifstream in(m_dir / key, std::ios::binary);
    Header h;
    if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h))
        return false;
    std::error_code ec;
    const auto size = fs::file_size(m_dir / key, ec);
    return !ec && h.magic == kMagic && h.sampleRate == uint32_t(sampleRate) && h.channels == uint32_t(channels) &&
           h.frames == frames && size == sizeof h + frames * size_t(channels) * sizeof(int16_t);
}

bool SoundCache::store(const std::string& key, const PcmData& pcm) const
{
    if (m_dir.empty())
        return false;
    std::error_code ec;
    // An error here needs no check, since opening the temporary file then fails.
    fs::create_directories(m_dir, ec);
    Header h;
    h.sampleRate = uint32_t(pcm.sampleRate);
    h.channels = uint32_t(pcm.channels);
    h.frames = pcm.frames();
    const size_t bytes = pcm.samples.size() * sizeof(int16_t);
    h.checksum = fnv1a(pcm.samples.data(), bytes);
    // One temporary name per process and key: two games starting at once never write one file together.
    fs::path tmp = m_dir / (key + "." + std::to_string(::getpid()) + ".tmp");
    bool ok = false;
    {
        // The inner scope closes the stream before the rename; the flush brings out write errors
        // while ok can still record them.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        ok = out && out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
             out.write(reinterpret_cast<const char*>(pcm.samples.data()), std::streamsize(bytes)) && out.flush();
    }
    if (ok)
        fs::rename(tmp, m_dir / key, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        // exchange() returns the old value, so of several threads failing at once only one traces.
        if (!m_traced.exchange(true))
            trace("sound cache: cannot write " + (m_dir / key).string() + " (the sound is synthesized again next time)");
        return false;
    }
    return true;
}

} // namespace plat
