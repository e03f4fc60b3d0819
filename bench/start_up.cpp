// Start-up and memory of the game's processes beside bare anchors, timed in
// pairs in the same run: the window (one presented frame, then exit) against
// a bare SDL window presenting one Cairo frame by the same path, and the
// headless host against a bare program laying out one line of Japanese text
// with Pango and rendering it with Cairo. Peak memory is each process's
// maximum resident size. A start is timed from the spawn to the first frame's
// mark on stderr ($WELL_REPORT_FIRST_FRAME). The game runs once first, so its
// sound cache is warm as on every start after the first (the first is
// reported apart).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kBin = WELL_BINARY_DIR;

struct Run {
    double ms = 0;       // spawn to the first frame shown
    double exitMs = 0;   // spawn to exit
    double peakMb = 0;
    bool ok = false;
};

constexpr const char* kMark = "well: first frame shown";

/** Runs argv to its end: the time to its first-frame mark on stderr, to its exit, and its peak resident size. */
Run spawnAndWait(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e)
        envs.emplace_back(*e);
    envs.insert(envs.end(), env.begin(), env.end());
    envs.emplace_back("WELL_REPORT_FIRST_FRAME=1");
    std::vector<char*> envp;
    for (std::string& e : envs)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&fa, pipeFds[0]);
    Run r;
    auto t0 = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return r;
    }
    std::string seen;
    char buf[4096];
    bool marked = false;
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, size_t(n));
        if (!marked && seen.find(kMark) != std::string::npos) {
            marked = true;
            r.ms = since();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    r.exitMs = since();
    r.peakMb = double(ru.ru_maxrss) / 1024.0;
    r.ok = marked && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("well-start-bench-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir / "cache"); }
    ~Scratch() { fs::remove_all(dir); }
    // The game's sound cache and stores live here, not in the user's folders.
    std::vector<std::string> env() const { return {"XDG_CACHE_HOME=" + (dir / "cache").string()}; }
    std::string store() const { return (dir / "store").string(); }
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Pairing {
    std::vector<double> gameMs, anchorMs, ratios, gameMb, anchorMb, gameExitMs;
    Run first;
    bool failed = false;
};
std::map<std::string, Pairing>& results()
{
    static std::map<std::string, Pairing> r;
    return r;
}

void measure(benchmark::State& state, const std::string& key, const std::vector<std::string>& game,
             const std::vector<std::string>& anchor)
{
    Scratch scratch;
    std::vector<std::string> gameArgs = game;
    gameArgs.push_back("--store-dir");
    gameArgs.push_back(scratch.store());
    Pairing& p = results()[key];
    p.first = spawnAndWait(gameArgs, scratch.env()); // a first start: no sound cache, no store
    for (auto _ : state) {
        Run a = spawnAndWait(anchor);
        Run g = spawnAndWait(gameArgs, scratch.env());
        if (!a.ok || !g.ok) {
            p.failed = true;
            state.SkipWithError("a process failed (is there a display?)");
            break;
        }
        p.anchorMs.push_back(a.ms);
        p.gameMs.push_back(g.ms);
        p.gameExitMs.push_back(g.exitMs);
        p.ratios.push_back(g.ms / a.ms);
        p.anchorMb.push_back(a.peakMb);
        p.gameMb.push_back(g.peakMb);
    }
    if (!p.ratios.empty()) {
        state.counters["x_anchor"] = median(p.ratios);
        state.counters["peak_MB"] = median(p.gameMb);
    }
}

void BM_WindowStart(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        for (auto _ : state) {
        }
        state.SkipWithError("no display (./dev bench runs this under xvfb-run)");
        return;
    }
    measure(state, "window", {kBin + "/well", "--frames", "1"}, {kBin + "/anchor_sdl_window"});
}

void BM_HeadlessStart(benchmark::State& state)
{
    measure(state, "headless", {kBin + "/well", "--headless", "--frames", "1"}, {kBin + "/anchor_pango_line"});
}

BENCHMARK(BM_WindowStart)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessStart)->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto say = [](const char* what, double v, double goal, const char* unit) {
        std::printf("  %-58s %7.2f%s (goal <= %.1f%s) %s\n", what, v, unit, goal, unit, v <= goal ? "meets" : "MISSES");
    };
    auto& r = results();
    std::printf("start-up and memory, medians of paired runs:\n");
    if (r.count("window") && !r["window"].ratios.empty()) {
        Pairing& w = r["window"];
        std::printf("  window %.0f ms to its first frame (%.0f ms to its exit), bare SDL window %.0f ms; first start (no sound "
                    "cache) %.0f ms\n",
                    median(w.gameMs), median(w.gameExitMs), median(w.anchorMs), w.first.ms);
        say("window start to first frame / bare SDL window", median(w.ratios), 1.3, "x");
        std::printf("  window peak %.1f MB, bare SDL window %.1f MB; first start %.1f MB\n", median(w.gameMb),
                    median(w.anchorMb), w.first.peakMb);
        say("window peak memory / bare SDL window", median(w.gameMb) / median(w.anchorMb), 1.2, "x");
    } else {
        std::printf("  window: not measured (no display)\n");
    }
    if (r.count("headless") && !r["headless"].ratios.empty()) {
        Pairing& h = r["headless"];
        std::printf("  headless %.0f ms to its first frame, bare Pango line %.0f ms; peak %.1f MB, bare Pango line %.1f MB\n",
                    median(h.gameMs), median(h.anchorMs), median(h.gameMb), median(h.anchorMb));
        say("headless start to first frame / bare Pango line", median(h.ratios), 3, "x");
        say("headless peak memory", median(h.gameMb), 60, " MB");
    }
    return 0;
}
