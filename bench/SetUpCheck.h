#pragma once
// A benchmark names the state it measures; when its set-up did not reach that
// state, its figure would stand for another frame. Such a benchmark reports an
// error instead, and the program exits non-zero (exitCodeAfterChecks).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>
#include <string>

inline std::set<std::string>& setUpFailures()
{
    static std::set<std::string> f;
    return f;
}

/** True when ok; otherwise the benchmark is skipped with an error naming what is missing. */
inline bool reached(benchmark::State& state, bool ok, const std::string& what)
{
    if (ok)
        return true;
    std::string message = "set-up did not reach the state measured: " + what;
    setUpFailures().insert(message);
    state.SkipWithError(message.c_str());
    return false;
}

/** 1 after a failed set-up (each one listed on stderr), 0 otherwise. */
inline int exitCodeAfterChecks()
{
    for (const std::string& f : setUpFailures())
        std::fprintf(stderr, "error: %s\n", f.c_str());
    return setUpFailures().empty() ? 0 : 1;
}
