// Start-up cost of the game's sounds: every recipe in assets/sounds rendered
// (the desktop start), and lengths only (a headless start).
#include "platform/sound/SoundBank.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::filesystem::path kDir = std::filesystem::path(WELL_SOURCE_DIR) / "assets" / "sounds";

void BM_LoadAndRenderAllSounds(benchmark::State& state)
{
    for (auto _ : state) {
        plat::SoundBank bank;
        bank.loadDirectory(kDir);
        benchmark::DoNotOptimize(bank.size());
    }
}
BENCHMARK(BM_LoadAndRenderAllSounds)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadLengthsOnly(benchmark::State& state)
{
    for (auto _ : state) {
        plat::SoundBank bank;
        bank.loadDirectory(kDir, plat::SoundBank::Options{false});
        benchmark::DoNotOptimize(bank.size());
    }
}
BENCHMARK(BM_LoadLengthsOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
