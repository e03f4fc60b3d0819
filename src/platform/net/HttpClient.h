#pragma once
// HTTP GET that never blocks a frame: requests run on libcurl's multi
// interface and make progress only inside poll(), which the host calls once
// per frame. Callbacks run inside poll(), on the main thread.
//
// A reply with a 2xx status is Ok. Any other status is HttpStatus (the status
// and body are still given: an error page is a page). No reply at all is
// NetworkError (refused, reset, garbled, unsupported scheme, too large) or
// Timeout. Time-outs run on the real clock, not the injectable one: the
// network is real.
//
// Callbacks may start, cancel or poll (a nested poll does nothing). A
// cancelled request, or one whose owner died, gets no callback.
#include "platform/core/OwnerCheck.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace plat {

struct HttpResult {
    enum class Outcome { Ok, HttpStatus, NetworkError, Timeout };
    Outcome outcome = Outcome::NetworkError;
    /** The status of the reply (0 when none came). */
    int status = 0;
    /** The reply's bytes as text (UTF-8 if the server sent that). */
    std::string body;
    /** The address that answered, after redirects. */
    std::string url;
    /** Why it failed, for traces. */
    std::string error;

    bool ok() const { return outcome == Outcome::Ok; }
};

struct HttpOptions {
    /** The whole request, connecting included. */
    int64_t timeoutMs = 10'000;
    /** Replies above this fail as NetworkError (a runaway page must not fill memory). */
    size_t maxBodyBytes = 4 * 1024 * 1024;
};

using HttpRequestId = uint64_t;

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /** Starts a GET; the callback runs in a later poll(). Only http and https are fetched. */
    HttpRequestId get(const std::string& url, Callback done, OwnerCheck owner = {}, HttpOptions options = {});
    /** Drops a request; its callback never runs. False when it was not in flight. */
    bool cancel(HttpRequestId id);
    void cancelAll();
    /** Moves every request on without waiting and delivers the finished ones. */
    void poll();
    size_t inFlight() const { return m_requests.size(); }

private:
    struct Request;
    static size_t onData(char* data, size_t size, size_t count, void* request);
    void finish(void* easy, int code, std::vector<std::pair<HttpRequestId, HttpResult>>& out);

    void* m_multi = nullptr;
    std::map<HttpRequestId, Request*> m_requests;
    HttpRequestId m_nextId = 1;
    bool m_polling = false;
    std::vector<HttpRequestId>* m_delivering = nullptr;
};

/** The process-wide client that the host polls each frame. */
HttpClient& httpClient();

} // namespace plat
