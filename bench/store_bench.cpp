// Cost of the game's save: a flush of the whole record (as every save makes)
// and a load of it (as a start makes), for a record shaped like the game's.
#include "platform/store/PersistentStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using plat::StoreDirectory;
using plat::StoreValue;

namespace {

// About twenty keys: a dozen ints and arrays of a few hundred ints, plus the
// 11 x 4 break-time table of reals.
void fillGameRecord(plat::PersistentStore& s, int salt)
{
    const char* ints[] = {"firstTalkFlg", "orderNo", "memento_cleared_pop_flg", "mementoStoryPlayedFlg", "clear_cnt", "rev_yudoFlg",
                          "ini", "op", "ed", "review", "pushNg", "install"};
    for (const char* k : ints) s.set(k, salt % 7);
    const char* arrays[] = {"sozai_stocks", "haveItemLogs", "newItemViewLogs", "areaKaihouArray", "notifyAreaChangedArray",
                            "historyLogArray", "mainStoryClearList", "orderClearList", "kaikiLogArray"};
    int n = 0;
    for (const char* k : arrays) {
        std::vector<int> v(300);
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>((i * 31 + salt + n) % 1000);
        s.set(k, StoreValue::ints(v));
        ++n;
    }
    StoreValue::Array times;
    for (int a = 0; a <= 10; ++a) {
        StoreValue::Array row;
        for (int k = 0; k <= 3; ++k) row.emplace_back(1'767'225'600'000.0 + a * 1000 + k + salt);
        times.emplace_back(std::move(row));
    }
    s.set("areaObjectTimeArray", StoreValue(std::move(times)));
}

struct Dir {
    fs::path path;
    Dir()
    {
        char tmpl[] = "/tmp/well-bench-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Dir() { fs::remove_all(path); }
};

void BM_FlushGameRecord(benchmark::State& state)
{
    Dir dir;
    auto store = StoreDirectory(dir.path.string()).open("omu");
    int salt = 0;
    for (auto _ : state) {
        fillGameRecord(*store, ++salt);
        if (!store->flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushGameRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadGameRecord(benchmark::State& state)
{
    Dir dir;
    {
        auto store = StoreDirectory(dir.path.string()).open("omu");
        fillGameRecord(*store, 1);
        store->flush();
    }
    for (auto _ : state) {
        auto store = StoreDirectory(dir.path.string()).open("omu");
        benchmark::DoNotOptimize(store->getInts("sozai_stocks"));
    }
}
BENCHMARK(BM_LoadGameRecord)->Unit(benchmark::kMicrosecond);

} // namespace

// A first launch: a store made in an empty folder, opened and flushed once
// (what stands between a new player and the first frame).
void BM_FirstLaunchStore(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            Dir dir;
            state.ResumeTiming();
            auto store = StoreDirectory(dir.path.string()).open("omu");
            fillGameRecord(*store, 1);
            benchmark::DoNotOptimize(store->flush());
            store.reset();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLaunchStore)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
