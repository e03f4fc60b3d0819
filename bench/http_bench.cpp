// Per-frame cost of serving the HTTP client: poll() with ten requests in
// flight against a loopback server that holds them open, and with a stream of
// short requests that finish and are replaced.
#include "platform/net/HttpClient.h"
#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

void BM_PollTenHanging(benchmark::State& state)
{
    testsupport::LoopbackServer server;
    plat::HttpClient client;
    plat::HttpOptions options;
    options.timeoutMs = 600'000;
    for (int i = 0; i < 10; ++i) client.get(server.url("/hang"), [](const plat::HttpResult&) {}, {}, options);
    // Let the connections settle so the loop measures the steady state of a frame.
    for (int i = 0; i < 50; ++i) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state) client.poll();
    if (client.inFlight() != 10) state.SkipWithError("requests did not stay in flight");
    client.cancelAll();
}
BENCHMARK(BM_PollTenHanging)->Unit(benchmark::kMicrosecond);

void BM_PollTenCompleting(benchmark::State& state)
{
    testsupport::LoopbackServer server;
    plat::HttpClient client;
    int64_t done = 0;
    std::function<void(const plat::HttpResult&)> again;
    again = [&](const plat::HttpResult&) {
        ++done;
        client.get(server.url("/text"), again);
    };
    for (int i = 0; i < 10; ++i) client.get(server.url("/text"), again);
    for (auto _ : state) client.poll();
    state.counters["replies"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
    client.cancelAll();
}
BENCHMARK(BM_PollTenCompleting)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
