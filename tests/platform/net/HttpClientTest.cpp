/*
 * Runs HttpClient against a server on the loopback interface and checks how requests end: by
 * reply, failure, time-out or cancel. A test starts requests with get and then calls
 * pollUntilIdle, which keeps calling poll until inFlight drops to zero. The callbacks record into
 * locals of the test, and the checks read those once the loop is done. Nothing completes unless
 * poll is called, so a test that skipped the loop would see no results.
 */
#include "platform/net/HttpClient.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace plat;
using Outcome = HttpResult::Outcome;
using Clock = std::chrono::steady_clock;

namespace {

// Has no content because only its lifetime matters: a request tied to it must fall silent once the
// last reference is gone.
struct Owner : RefCounted {};

/** Polls like a frame loop until nothing is in flight or the limit passes; returns the slowest poll. */
Clock::duration pollUntilIdle(HttpClient& c, std::chrono::milliseconds limit = std::chrono::milliseconds(8000))
{
    // The braces start the value at zero, which is also what comes back when nothing was in
    // flight.
    Clock::duration slowest{};
    auto end = Clock::now() + limit;
    // The limit ends the loop even with requests still open, so a stuck request shows up in the
    // caller's checks instead of hanging the run.
    while (c.inFlight() > 0 && Clock::now() < end) {
        auto t0 = Clock::now();
        c.poll();
        // Only poll lies between the two clock readings; the sleep below is not counted.
        slowest = std::max(slowest, Clock::now() - t0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return slowest;
}

// Turns an outcome into text so that a failed comparison prints a word instead of a raw enum
// value.
const char* name(Outcome o)
{
    switch (o) {
    case Outcome::Ok: return "Ok";
    case Outcome::HttpStatus: return "HttpStatus";
    case Outcome::NetworkError: return "NetworkError";
    case Outcome::Timeout: return "Timeout";
    }
    return "?";
}

int closedPort()
{
    // A port that was just free: nothing listens there.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to choose a free one; getsockname below reads back which it
    // chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

} // namespace

TEST(HttpClient, RepliesFailuresAndGarbageEndInTheRightOutcome)
{
    testsupport::LoopbackServer server;
    struct Case { std::string url; Outcome outcome; int status; std::string bodyHas; HttpOptions options; };
    HttpOptions small;
    // The /big address appears twice below, with this limit of 1 MiB and with the defaults. The
    // same body fails in the first case and arrives in the second, so the limit must be what
    // decides.
    small.maxBodyBytes = 1024 * 1024;
    const std::vector<Case> cases = {
        {server.url("/text"), Outcome::Ok, 200, "ようこそ", {}},
        {server.url("/status/404"), Outcome::HttpStatus, 404, "404 Not Found", {}},
        {server.url("/status/500"), Outcome::HttpStatus, 500, "gone", {}},
        {server.url("/redirect"), Outcome::Ok, 200, "hello", {}},
        {server.url("/big"), Outcome::NetworkError, 0, "", small},
        {server.url("/big"), Outcome::Ok, 200, "xxxx", {}},
        {server.garbageUrl(), Outcome::NetworkError, 0, "", {}},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", Outcome::NetworkError, 0, "", {}},
        {"file:///etc/passwd", Outcome::NetworkError, 0, "", {}},
        {"not a url", Outcome::NetworkError, 0, "", {}},
    };

    HttpClient client;
    // One slot per case, sized before any request starts. An empty optional means that the
    // callback never ran, and the index keeps results apart whatever order they finish in.
    std::vector<std::optional<HttpResult>> got(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        client.get(cases[i].url, [&got, i](const HttpResult& r) { got[i] = r; }, {}, cases[i].options);
    // Even "not a url" counts as in flight here: get reports no failure on the spot, it comes
    // through the callback later.
    EXPECT_EQ(client.inFlight(), cases.size());
    pollUntilIdle(client);

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(got[i]) << "no callback";
        EXPECT_STREQ(name(got[i]->outcome), name(cases[i].outcome)) << got[i]->error;
        EXPECT_EQ(got[i]->status, cases[i].status);
        EXPECT_NE(got[i]->body.find(cases[i].bodyHas), std::string::npos);
        if (cases[i].outcome != Outcome::Ok) {
            EXPECT_FALSE(got[i]->error.empty());
        }
    }
    // Index 3 is the /redirect row, so a row inserted above it in the table would break this
    // check.
    EXPECT_EQ(got[3]->url, server.url("/text"));  // the address that answered
}

TEST(HttpClient, TimeOutFiresWhileEveryPollReturnsAtOnce)
{
    testsupport::LoopbackServer server;
    HttpClient client;
    int timeouts = 0, oks = 0;
    HttpOptions quick;
    quick.timeoutMs = 300;
    for (int i = 0; i < 3; ++i)
        client.get(server.url("/hang"), [&](const HttpResult& r) { timeouts += r.outcome == Outcome::Timeout; }, {}, quick);
    client.get(server.url("/slow/100"), [&](const HttpResult& r) { oks += r.ok(); });

    auto started = Clock::now();
    auto slowest = pollUntilIdle(client);
    auto took = Clock::now() - started;

    EXPECT_EQ(timeouts, 3);
    EXPECT_EQ(oks, 1);
    // A little under the 300 ms time-out to leave room for timer rounding, yet enough to catch a
    // Timeout reported too early.
    EXPECT_GE(took, std::chrono::milliseconds(250));
    EXPECT_LT(took, std::chrono::milliseconds(5000));
    // A correctness bound, not a benchmark: a blocking poll would take the whole time-out.
    EXPECT_LT(slowest, std::chrono::milliseconds(150));
}

TEST(HttpClient, CancelledRequestsAndDeadOwnersGetNoCallback)
{
    testsupport::LoopbackServer server;
    HttpClient client;
    int calls = 0;
    auto owner = makeRef<Owner>();
    HttpRequestId cancelled = client.get(server.url("/text"), [&](const HttpResult&) { ++calls; });
    client.get(server.url("/text"), [&](const HttpResult&) { ++calls; }, owner);
    EXPECT_TRUE(client.cancel(cancelled));
    // The first cancel removed the request, so the same id now finds nothing.
    EXPECT_FALSE(client.cancel(cancelled));
    // Drops the test's only reference. Were the client to keep the owner alive itself, the
    // callback would still run and the count below would not be 0.
    owner = nullptr;
    pollUntilIdle(client);
    EXPECT_EQ(calls, 0);

    // Each callback cancels the other: whether they finish in one poll or two, one runs.
    HttpRequestId a = 0, b = 0;
    // Both lambdas capture the ids by reference, because b has no value yet when this one is
    // created; it is read only when the callback runs.
    a = client.get(server.url("/text"), [&](const HttpResult&) { ++calls; client.cancel(b); });
    b = client.get(server.url("/text"), [&](const HttpResult&) { ++calls; client.cancel(a); });
    pollUntilIdle(client);
    EXPECT_EQ(calls, 1);

    client.get(server.url("/hang"), [&](const HttpResult&) { ++calls; });
    client.cancelAll();
    EXPECT_EQ(client.inFlight(), 0u);
    pollUntilIdle(client);
    EXPECT_EQ(calls, 1);
}

TEST(HttpClient, ACallbackMayStartTheNextRequestAndPollAgain)
{
    testsupport::LoopbackServer server;
    HttpClient client;
    std::vector<std::string> order;
    client.get(server.url("/text"), [&](const HttpResult& r) {
        order.push_back("first " + std::to_string(r.status));
        client.poll();  // nested: does nothing
        client.get(server.url("/status/404"), [&](const HttpResult& r2) { order.push_back("second " + std::to_string(r2.status)); });
    });
    // The request started inside the callback must be counted before poll returns, or this loop
    // would see nothing in flight and stop after the first reply.
    pollUntilIdle(client);
    EXPECT_EQ(order, (std::vector<std::string>{"first 200", "second 404"}));
}
