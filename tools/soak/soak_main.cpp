// A long monkey run: ./dev soak --frames N --seed S
#include "Monkey.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The whole text must be one number that is not negative. "12x" stops before the end and is
// refused, as are an empty text, "-5" and a value too large for 64 bits.
bool number(const char* text, int64_t& out)
{
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end && out >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    MonkeyOptions o;
    // Longer than the default in MonkeyOptions; --frames replaces it.
    o.frames = 1'000'000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        int64_t v = 0;
        // A missing or bad number fails this test and falls through to the usage message.
        if ((a == "--frames" || a == "--seed") && i + 1 < argc && number(argv[i + 1], v)) {
            if (a == "--frames")
                o.frames = v;
            else
                o.seed = static_cast<uint64_t>(v);
            ++i;
        } else if (a == "--assets" && i + 1 < argc) {
            o.assets = argv[++i];
        } else {
            std::fprintf(stderr, "usage: well_soak [--frames N] [--seed S] [--assets DIR]\n");
            return 2;
        }
    }
    // Flushed line by line, so progress shows at once even when the output goes to a pipe or file.
    o.log = [](const std::string& line) { std::printf("%s\n", line.c_str()); std::fflush(stdout); };
    MonkeyReport r = runMonkey(o);
    std::printf("frames %lld, actions %lld (taps %lld, slides %lld, suspensions %lld, clock jumps %lld), restarts %lld\n",
                (long long)r.frames, (long long)r.actions, (long long)r.taps, (long long)r.slides,
                (long long)r.suspensions, (long long)r.clockJumps, (long long)r.restarts);
    std::printf("scenes reached:");
    for (auto& s : r.scenes)
        std::printf(" %s", s.c_str());
    std::printf("\ninvariant failures: %zu\n", r.failures.size());
    for (auto& f : r.failures)
        std::printf("  %s\n", f.c_str());
    // Status 1 means the run found failures, 2 wrong arguments.
    return r.failures.empty() ? 0 : 1;
}
