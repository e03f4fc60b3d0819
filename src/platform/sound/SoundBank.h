#pragma once
// The game's sounds by name: recipes rendered to PCM at load, or real
// recordings (WAV, OGG) that take a recipe's place.
#include "platform/sound/PcmData.h"
#include "platform/sound/SoundRecipe.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct SoundEntry {
    int index = -1;
    std::string name;
    std::vector<std::string> aliases;
    /** The recipe or recording file it came from (for messages). */
    std::string origin;
    /** The samples; null for a recording the backend decodes itself, or when rendering was skipped. */
    std::shared_ptr<const PcmData> pcm;
    /** A recording for the backend to decode (OGG, or a WAV encoding read only by SDL_mixer); empty otherwise. */
    std::filesystem::path recordingPath;
    double lengthMs = 0;
};

class SoundBank {
public:
    struct Options {
        /** false: only lengths (a headless run that never hears anything starts faster). */
        bool render = true;
    };

    /** How recipes are rendered, for the loads that follow. */
    struct Rendering {
        /**
         * true: recipes are rendered on worker threads after the load returns, so
         * start-up does not wait for them; a play waits only for its own sound
         * (await). false: every recipe is rendered before the load returns.
         */
        bool background = false;
        /** Where rendered recipes are kept between runs (keyed by a hash of the recipe); empty: nowhere. */
        std::filesystem::path cacheDir;
    };
    void setRendering(Rendering r) { m_rendering = std::move(r); }

    /**
     * Loads every *.json recipe file and every *.wav / *.ogg recording in dir.
     * A recording named like a recipe (or one of its aliases) replaces it,
     * under the recipe's name and aliases.
     * Throws DeveloperError naming the file (and sound and field) for broken input.
     */
    void loadDirectory(const std::filesystem::path& dir, const Options& options);
    void loadDirectory(const std::filesystem::path& dir) { loadDirectory(dir, Options{}); }
    /** Adds the recipes of one file's text; label names it in errors. */
    void addRecipes(const std::string& jsonText, const std::string& label, const Options& options);
    void addRecipes(const std::string& jsonText, const std::string& label) { addRecipes(jsonText, label, Options{}); }
    /** Adds one recording file under `name` (default: the file name without extension). */
    void addRecording(const std::filesystem::path& file, const std::vector<std::string>& aliases = {},
                      const std::string& name = {});
    /** Adds samples made by code (tests, tools). */
    void addPcm(const std::string& name, PcmData pcm, const std::string& origin = "code");

    /** By name or alias; null when unknown. The pointer stays valid until the next add. */
    const SoundEntry* find(std::string_view name) const;
    const SoundEntry& at(int index) const { return m_entries.at(size_t(index)); }
    size_t size() const { return m_entries.size(); }
    /** Names (not aliases), in load order. */
    std::vector<std::string> names() const;
    /**
     * Makes sure the sound's samples are in its entry: takes them from the
     * worker that rendered them, renders them now if no worker has begun, or
     * waits for the one that has. Main thread only; nothing to do for a sound
     * that is ready.
     */
    void await(int index);
    /** Awaits every sound (tools and tests that want all samples). */
    void awaitAll();
    /** Sounds whose samples are not in their entry yet. */
    size_t pendingCount() const { return m_waiting.size(); }
    /** Wall-clock milliseconds the loading thread spent rendering (or waiting for) recipes so far. */
    double renderMs() const { return m_renderMs; }
    /** Recipes read from the sound cache instead of rendered, so far. */
    size_t cacheHits() const;

    class RenderQueue; // shared with the worker threads

private:
    struct Pending {
        int index;
        SoundRecipe recipe;
    };
    struct Waiting {
        std::shared_ptr<RenderQueue> queue;
        size_t job;
    };
    SoundEntry& add(const std::string& name, const std::vector<std::string>& aliases, const std::string& origin);
    void addRecipe(const SoundRecipe& recipe, std::vector<Pending>& pending);
    void render(std::vector<Pending>& pending, const Options& options);

    std::vector<SoundEntry> m_entries;
    std::map<std::string, int, std::less<>> m_byName; // names and aliases
    Rendering m_rendering;
    std::map<int, Waiting> m_waiting; // by entry index
    std::vector<std::shared_ptr<RenderQueue>> m_queues; // every queue made, for cacheHits()
    double m_renderMs = 0;
};

} // namespace plat
