#pragma once
// The one source of chance. Seeded by the host, so a headless run with a seed
// repeats exactly.
#include <cstdint>
#include <random>

namespace plat {

class Random {
public:
    explicit Random(uint64_t seed = 1) : m_engine(seed) {}
    void seed(uint64_t s) { m_engine.seed(s); }
    /** Uniform in [0, 1). */
    double nextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
    /** Uniform integer in [lo, hi]. */
    int nextInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_engine); }

private:
    std::mt19937_64 m_engine;
};

/** The process-wide random source. */
Random& random();

} // namespace plat
