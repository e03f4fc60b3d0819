#include "platform/sound/SoundBank.h"

#include "platform/core/Error.h"
#include "platform/sound/RecordingFile.h"
#include "platform/sound/SoundCache.h"
#include "platform/sound/Synth.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <fstream>
#include <iterator>
#include <thread>

namespace plat {

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DeveloperError(file.string() + ": cannot be read");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string lowerExt(const fs::path& p)
{
    std::string e = p.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e;
}

} // namespace

SoundEntry& SoundBank::add(const std::string& name, const std::vector<std::string>& aliases, const std::string& origin)
{
    std::vector<std::string> keys{name};
    keys.insert(keys.end(), aliases.begin(), aliases.end());
    for (const std::string& k : keys) {
        auto it = m_byName.find(k);
        if (it != m_byName.end())
            throw DeveloperError(origin + ": sound \"" + name + "\": the name \"" + k + "\" is already used by "
                                 + m_entries[size_t(it->second)].origin);
    }
    SoundEntry e;
    e.index = int(m_entries.size());
    e.name = name;
    e.aliases = aliases;
    e.origin = origin;
    for (const std::string& k : keys)
        m_byName.emplace(k, e.index);
    m_entries.push_back(std::move(e));
    return m_entries.back();
}

void SoundBank::addRecipe(const SoundRecipe& r, std::vector<Pending>& pending)
{
    SoundEntry& e = add(r.name, r.aliases, r.file);
    e.lengthMs = double(recipeFrames(r)) * 1000.0 / kSynthRate;
    pending.push_back({e.index, r});
}

// The recipes of one load, rendered by whoever comes first: a worker thread,
// or the main thread when a play needs a sound no worker has begun. Workers
// touch only the jobs; the main thread moves the samples into the entries.
class SoundBank::RenderQueue {
public:
    struct Job {
        SoundRecipe recipe;
        std::atomic<int> state{kWaiting};
        std::shared_ptr<const PcmData> pcm; // written under m_lock before state turns kDone
        bool onDisk = false;                // done, the samples left in the cache for the first play
    };

    RenderQueue(std::vector<Pending>& pending, const fs::path& cacheDir) : m_cache(cacheDir)
    {
        for (Pending& p : pending) {
            m_jobs.push_back(std::make_unique<Job>());
            m_jobs.back()->recipe = std::move(p.recipe);
        }
    }
    ~RenderQueue()
    {
        m_stop = true;
        for (std::thread& t : m_workers)
            t.join();
    }

    /** Workers keep every sound in memory (a load that renders all before returning), not only in the cache. */
    void keepAll() { m_keepAll = true; }
    void startWorkers(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            m_workers.emplace_back([this] { work(); });
    }
    /** Renders jobs until none is left (or the queue is being destroyed). */
    void work()
    {
        for (size_t i; !m_stop && (i = m_next.fetch_add(1)) < m_jobs.size();)
            if (claim(*m_jobs[i]))
                run(*m_jobs[i], m_keepAll);
    }
    void joinWorkers()
    {
        for (std::thread& t : m_workers)
            t.join();
        m_workers.clear();
    }
    std::shared_ptr<const PcmData> take(size_t job)
    {
        Job& j = *m_jobs[job];
        if (claim(j))
            run(j, true);
        std::unique_lock<std::mutex> lock(m_lock);
        m_done.wait(lock, [&] { return j.state.load() == kDone; });
        if (j.onDisk) {
            lock.unlock();
            // Read now; gone from the cache meanwhile (cleaned by hand): rendered again here.
            j.state = kRendering;
            j.onDisk = false;
            run(j, true, /*counts=*/false); // the worker counted it already
            lock.lock();
        }
        std::shared_ptr<const PcmData> pcm = std::move(j.pcm);
        return pcm;
    }
    size_t cacheHits() const { return m_hits.load(); }

private:
    static constexpr int kWaiting = 0, kRendering = 1, kDone = 2;

    static bool claim(Job& j)
    {
        int expected = kWaiting;
        return j.state.compare_exchange_strong(expected, kRendering);
    }
    /**
     * Renders the job, or reads it from the cache. A worker (keep false) leaves
     * samples that are safely in the cache on disk, to be read at the first play:
     * memory then holds only the sounds that are played.
     */
    void run(Job& j, bool keep, bool counts = true)
    {
        std::shared_ptr<const PcmData> pcm;
        bool onDisk = false;
        try {
            const std::string key = SoundCache::keyOf(j.recipe, kSynthRate);
            if (!keep && m_cache.has(key, recipeFrames(j.recipe), j.recipe.channels, kSynthRate)) {
                m_hits += counts;
                onDisk = true;
            } else if (auto cached = m_cache.load(key, recipeFrames(j.recipe), j.recipe.channels, kSynthRate)) {
                m_hits += counts;
                pcm = std::make_shared<const PcmData>(std::move(*cached));
            } else {
                pcm = std::make_shared<const PcmData>(renderRecipe(j.recipe));
                onDisk = m_cache.store(key, *pcm);
                if (!keep && onDisk)
                    pcm.reset();
            }
        } catch (const std::exception& e) {
            // Out of memory or disk trouble: the sound plays as silence of its length (the backend's rule).
            trace(j.recipe.file + ": sound \"" + j.recipe.name + "\": not rendered (" + e.what() + ")");
            onDisk = false;
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            j.pcm = std::move(pcm);
            j.onDisk = onDisk && !j.pcm;
            j.state = kDone;
        }
        m_done.notify_all();
    }

    std::vector<std::unique_ptr<Job>> m_jobs;
    SoundCache m_cache;
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_hits{0};
    std::atomic<bool> m_stop{false};
    bool m_keepAll = false;
    std::mutex m_lock;
    std::condition_variable m_done;
    std::vector<std::thread> m_workers;
};

void SoundBank::render(std::vector<Pending>& pending, const Options& options)
{
    if (!options.render || pending.empty())
        return;
    auto t0 = std::chrono::steady_clock::now();
    // Longest first, so no worker is left with a long track at the end.
    auto cost = [](const Pending& p) { return p.recipe.length * double(p.recipe.layers.size() * size_t(p.recipe.channels)); };
    std::stable_sort(pending.begin(), pending.end(), [&](const Pending& a, const Pending& b) { return cost(a) > cost(b); });
    auto queue = std::make_shared<RenderQueue>(pending, m_rendering.cacheDir);
    m_queues.push_back(queue);
    for (size_t i = 0; i < pending.size(); ++i)
        m_waiting[pending[i].index] = {queue, i};
    // Each worker holds a few work buffers of one sound, so their number bounds the memory synthesis takes.
    unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    if (m_rendering.background) {
        // Off the start-up path: two workers leave the cores to the first frames.
        queue->startWorkers(std::min<size_t>({pending.size(), hw, 2}));
    } else {
        // Everything before returning: several cores; the workers are joined before the samples are taken.
        queue->keepAll();
        queue->startWorkers(std::min<size_t>({pending.size(), hw, 8}) - 1);
        queue->work();
        queue->joinWorkers();
        for (size_t i = 0; i < pending.size(); ++i) {
            m_entries[size_t(pending[i].index)].pcm = queue->take(i);
            m_waiting.erase(pending[i].index);
        }
    }
    m_renderMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    pending.clear();
}

void SoundBank::await(int index)
{
    auto it = m_waiting.find(index);
    if (it == m_waiting.end())
        return;
    auto t0 = std::chrono::steady_clock::now();
    Waiting w = std::move(it->second);
    m_waiting.erase(it);
    m_entries.at(size_t(index)).pcm = w.queue->take(w.job);
    m_renderMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void SoundBank::awaitAll()
{
    while (!m_waiting.empty())
        await(m_waiting.begin()->first);
}

size_t SoundBank::cacheHits() const
{
    size_t n = 0;
    for (const auto& q : m_queues)
        n += q->cacheHits();
    return n;
}

void SoundBank::addRecipes(const std::string& jsonText, const std::string& label, const Options& options)
{
    std::vector<Pending> pending;
    for (const SoundRecipe& r : parseRecipes(jsonText, label))
        addRecipe(r, pending);
    render(pending, options);
}

void SoundBank::addRecording(const fs::path& file, const std::vector<std::string>& aliases, const std::string& name)
{
    const std::string label = file.string();
    const std::string ext = lowerExt(file);
    std::vector<uint8_t> bytes = readBytes(file);
    SoundEntry e;
    if (ext == ".wav") {
        WavContents wav = readWav(bytes, label);
        e.lengthMs = wav.lengthMs;
        if (wav.pcm)
            e.pcm = std::make_shared<const PcmData>(std::move(*wav.pcm));
        else
            e.recordingPath = file;
    } else if (ext == ".ogg") {
        e.lengthMs = probeOggLengthMs(bytes, label);
        e.recordingPath = file;
    } else {
        throw DeveloperError(label + ": only .wav and .ogg recordings are supported");
    }
    SoundEntry& added = add(name.empty() ? file.stem().string() : name, aliases, label);
    added.lengthMs = e.lengthMs;
    added.pcm = std::move(e.pcm);
    added.recordingPath = std::move(e.recordingPath);
}

void SoundBank::addPcm(const std::string& name, PcmData pcm, const std::string& origin)
{
    SoundEntry& e = add(name, {}, origin);
    e.lengthMs = pcm.lengthMs();
    e.pcm = std::make_shared<const PcmData>(std::move(pcm));
}

void SoundBank::loadDirectory(const fs::path& dir, const Options& options)
{
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw DeveloperError(dir.string() + ": sound folder not found");
    std::vector<fs::path> recipes, recordings;
    for (const auto& it : fs::directory_iterator(dir)) {
        if (!it.is_regular_file())
            continue;
        std::string ext = lowerExt(it.path());
        if (ext == ".json")
            recipes.push_back(it.path());
        else if (ext == ".wav" || ext == ".ogg")
            recordings.push_back(it.path());
    }
    // Sorted, so sound indexes do not depend on the order the file system lists files in.
    std::sort(recipes.begin(), recipes.end());
    std::sort(recordings.begin(), recordings.end());

    std::map<std::string, fs::path> byStem;
    for (const fs::path& p : recordings) {
        auto [it, fresh] = byStem.emplace(p.stem().string(), p);
        if (!fresh)
            throw DeveloperError(p.string() + ": another recording has the same name: " + it->second.string());
    }

    struct Replacing {
        std::string name;
        std::vector<std::string> aliases;
    };
    std::map<std::string, Replacing> replacing; // by recording stem
    std::vector<Pending> pending;
    for (const fs::path& file : recipes) {
        std::string text;
        {
            std::vector<uint8_t> bytes = readBytes(file);
            text.assign(bytes.begin(), bytes.end());
        }
        for (const SoundRecipe& r : parseRecipes(text, file.string())) {
            std::vector<std::string> keys{r.name};
            keys.insert(keys.end(), r.aliases.begin(), r.aliases.end());
            auto rec = std::find_if(keys.begin(), keys.end(), [&](const std::string& k) { return byStem.count(k) > 0; });
            if (rec == keys.end()) {
                addRecipe(r, pending);
                continue;
            }
            if (replacing.count(*rec))
                throw DeveloperError(byStem[*rec].string() + ": would replace two recipes (\"" + replacing[*rec].name
                                     + "\" and \"" + r.name + "\")");
            replacing[*rec] = {r.name, r.aliases};
            trace("sound: " + byStem[*rec].filename().string() + " replaces the recipe \"" + r.name + "\"");
        }
    }
    for (const auto& [stem, path] : byStem) {
        auto it = replacing.find(stem);
        if (it == replacing.end()) {
            addRecording(path);
            continue;
        }
        // The stem is the recipe's name or one of its aliases, so every name of the recipe still finds it.
        addRecording(path, it->second.aliases, it->second.name);
    }
    render(pending, options);
}

const SoundEntry* SoundBank::find(std::string_view name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : &m_entries[size_t(it->second)];
}

std::vector<std::string> SoundBank::names() const
{
    std::vector<std::string> out;
    for (const SoundEntry& e : m_entries)
        out.push_back(e.name);
    return out;
}

} // namespace plat
