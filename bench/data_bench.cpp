// Start-up cost of the game data: reading and parsing every table and script,
// and one save of the whole game state, each set beside the cost of only
// reading the raw text files from disk ("x_raw_read" = this / raw read).
#include "game/data/MasterCheck.h"
#include "game/data/MasterTexts.h"
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "platform/store/PersistentStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

const std::string kContent = std::string(WELL_SOURCE_DIR) + "/assets/content";

double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/** Mean seconds of reading every content file into memory, measured once. */
double rawReadSeconds()
{
    static const double mean = [] {
        const int reps = 200;
        double t0 = secondsNow();
        for (int i = 0; i < reps; ++i) benchmark::DoNotOptimize(MasterTexts::loadDirectory(kContent));
        return (secondsNow() - t0) / reps;
    }();
    return mean;
}

void reportRatio(benchmark::State& state, double seconds)
{
    state.counters["x_raw_read"] = seconds / static_cast<double>(state.iterations()) / rawReadSeconds();
}

void BM_ReadRawTexts(benchmark::State& state)
{
    double spent = 0;
    for (auto _ : state) {
        double t0 = secondsNow();
        benchmark::DoNotOptimize(MasterTexts::loadDirectory(kContent));
        spent += secondsNow() - t0;
    }
    reportRatio(state, spent);
}

// The registry's start-up (every table read and checked) plus all 81 scripts,
// from texts already in memory: the parsing alone.
void BM_ParseTablesAndScripts(benchmark::State& state)
{
    const MasterTexts texts = MasterTexts::loadDirectory(kContent);
    double spent = 0;
    for (auto _ : state) {
        MasterTexts copy = texts;
        double t0 = secondsNow();
        Pro pro(std::move(copy));
        pro.getTalkFile(1);
        for (int n = 1; n <= Pro::MAIN_STORY_NUMS; ++n) pro.getStoryFile(n);
        for (int n = 1; n <= Pro::FIXED_ORDERS_NUM; ++n) {
            pro.getSideStoryFile(n);
            pro.getWishTalkFile(n);
        }
        spent += secondsNow() - t0;
        benchmark::DoNotOptimize(pro.parsedScriptCount());
    }
    reportRatio(state, spent);
}

// Only the tables, as Main's start-up builds the registry.
void BM_ParseTablesAtStartUp(benchmark::State& state)
{
    const MasterTexts texts = MasterTexts::loadDirectory(kContent);
    double spent = 0;
    for (auto _ : state) {
        MasterTexts copy = texts;
        double t0 = secondsNow();
        Pro pro(std::move(copy));
        spent += secondsNow() - t0;
        benchmark::DoNotOptimize(pro.SOZAI_NUMS);
    }
    reportRatio(state, spent);
}

// One _save of a well-played state into the SQLite store on disk.
void BM_SaveOnce(benchmark::State& state)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("well-data-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        Pro pro(MasterTexts::loadDirectory(kContent));
        auto store = plat::StoreDirectory(dir.string()).open("omu");
        Savedata sd(pro, *store);
        for (int m = 1; m <= pro.SOZAI_NUMS; ++m) {
            sd.setSozaiStock(m, m);
            sd.setHaveItemLogs(m, m * 10);
        }
        for (int a = 1; a <= Pro::AREA_NUMS; ++a)
            for (int k = 1; k <= 3; ++k) sd.setAreaObjectTime(a, k, 1.8e12 + a * k);
        double spent = 0;
        int i = 0;
        for (auto _ : state) {
            sd.setSozaiStock(1, ++i % 999); // a pick-up, the commonest save
            double t0 = secondsNow();
            sd._save("ベンチマーク");
            spent += secondsNow() - t0;
        }
        reportRatio(state, spent);
    }
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(BM_ReadRawTexts);
BENCHMARK(BM_ParseTablesAtStartUp);
BENCHMARK(BM_ParseTablesAndScripts);
BENCHMARK(BM_SaveOnce);
BENCHMARK_MAIN();
