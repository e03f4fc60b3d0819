// Start-up cost of the art and content: the symbol library loading every file
// of assets/art (the master tables come in through its text files), set beside
// only reading the same bytes from disk, timed in the same run.
#include "platform/symbols/SymbolLibrary.h"

#include "BenchTimings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(WELL_SOURCE_DIR) / "assets";


// Every file the load reads: the art files and the content texts they name.
std::vector<fs::path> loadedFiles()
{
    std::vector<fs::path> out;
    for (const char* dir : {"art", "content"})
        for (auto& e : fs::directory_iterator(kAssets / dir))
            if (e.is_regular_file() && (e.path().extension() == ".json" || e.path().extension() == ".txt"))
                out.push_back(e.path());
    return out;
}


void BM_ReadArtAndContentBytes(benchmark::State& state)
{
    const std::vector<fs::path> files = loadedFiles();
    size_t bytes = 0;
    timed(state, "read", [&] {
        bytes = 0;
        for (const fs::path& p : files) {
            std::ifstream in(p, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            bytes += s.str().size();
        }
        benchmark::DoNotOptimize(bytes);
    });
    state.counters["bytes"] = double(bytes);
}

void BM_LoadArtAndContent(benchmark::State& state)
{
    timed(state, "load", [&] {
        plat::SymbolLibrary lib;
        lib.loadDirectory((kAssets / "art").string());
        benchmark::DoNotOptimize(lib.symbolNames().size());
    });
}

// Alternating runs keep the pair close on a noisy machine.
BENCHMARK(BM_ReadArtAndContentBytes)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_LoadArtAndContent)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& t = timings();
    if (t.count("load") && t.count("read"))
        std::printf("art and content load / reading the same bytes: %.1f (goal <= 3) (%.3f ms vs %.3f ms)\n",
                    t["load"] / t["read"], t["load"] / 1e6, t["read"] / 1e6);
    return 0;
}
