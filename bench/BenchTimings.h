#pragma once
// Mean wall time of a benchmark's iterations, kept by name so a benchmark
// program can report one case as a ratio to another measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

inline std::map<std::string, double>& timings()
{
    static std::map<std::string, double> t;
    return t;
}

/** Runs body once per iteration and records its mean in nanoseconds under name. */
template <class F> void timed(benchmark::State& state, const char* name, F&& body)
{
    auto t0 = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        body();
        ++n;
    }
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (n > 0)
        timings()[name] = ns / double(n);
}
