/*
 * Runs GET requests side by side on one curl multi handle, moving them on only when polled.
 * Starting a request allocates a record that curl points back to and the id map holds until it is
 * cancelled or finished. A poll lets curl work, turns finished transfers into results, frees their
 * records and only then runs the callbacks. Cancelling therefore has two cases: a request still in
 * the map, and one whose result is waiting in the current delivery round.
 */
#include "platform/net/HttpClient.h"

#include "platform/core/Version.h"

#include <curl/curl.h>

#include <mutex>

namespace plat {

// curl keeps raw pointers to this record and its error buffer, so it must stay at one address
// until its easy handle is cleaned up. cancel and poll are the two places that delete it.
struct HttpClient::Request {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    Callback done;
    OwnerCheck owner;
    HttpOptions options;
    std::string url;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* multi(void* m) { return static_cast<CURLM*>(m); }

// curl's global set-up has to come before other curl use; the once flag keeps further clients from
// repeating it.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

size_t HttpClient::onData(char* data, size_t size, size_t count, void* request)
{
    auto* r = static_cast<Request*>(request);
    size_t n = size * count;
    // Tested before appending, so the body never exceeds the limit: with a limit of 4194304 and
    // 4190000 bytes held, a chunk of 16384 would make 4206384 and is refused.
    if (r->body.size() + n > r->options.maxBodyBytes) {
        r->tooLarge = true;
        return 0; // makes curl end the transfer with a write error
    }
    r->body.append(data, n);
    return n;
}

HttpClient::HttpClient()
{
    globalInit();
    m_multi = curl_multi_init();
}

HttpClient::~HttpClient()
{
    // The easy handles must leave the multi handle before it is cleaned up.
    cancelAll();
    curl_multi_cleanup(multi(m_multi));
}

HttpRequestId HttpClient::get(const std::string& url, Callback done, OwnerCheck owner, HttpOptions options)
{
    auto* r = new Request;
    // Ids start at 1, which leaves 0 free to mark a dropped delivery.
    r->id = m_nextId++;
    r->done = std::move(done);
    r->owner = std::move(owner);
    r->options = options;
    r->url = url;
    r->easy = curl_easy_init();
    CURL* e = r->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // This is how finish gets from curl's handle back to the record.
    curl_easy_setopt(e, CURLOPT_PRIVATE, r);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpClient::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // curl reads 0 as no time limit, so zero and negative values become 1 ms.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMs > 0 ? options.timeoutMs : 1));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Pages come from servers we do not control: never let one lead to file: or other schemes.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    static const std::string userAgent = std::string("well/") + appVersion();
    curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
    m_requests[r->id] = r;
    // Only registers the transfer; it moves on in the next poll, so the caller has the id before
    // any callback can run.
    curl_multi_add_handle(multi(m_multi), e);
    return r->id;
}

bool HttpClient::cancel(HttpRequestId id)
{
    auto it = m_requests.find(id);
    if (it == m_requests.end()) {
        // Finished in this poll but not yet delivered: drop the delivery.
        if (m_delivering) {
            for (auto& d : *m_delivering)
                if (d == id) { d = 0; return true; }
        }
        return false;
    }
    Request* r = it->second;
    m_requests.erase(it);
    curl_multi_remove_handle(multi(m_multi), r->easy);
    curl_easy_cleanup(r->easy);
    delete r;
    return true;
}

void HttpClient::cancelAll()
{
    while (!m_requests.empty()) cancel(m_requests.begin()->first);
}

// Only collects the result. The record and its handle stay in place for poll to free after the
// message queue is read.
void HttpClient::finish(void* easy, int code, std::vector<std::pair<HttpRequestId, HttpResult>>& out)
{
    Request* r = nullptr;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_PRIVATE, &r);
    if (!r) return;
    HttpResult res;
    long status = 0;
    curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    curl_easy_getinfo(r->easy, CURLINFO_EFFECTIVE_URL, &effective);
    // The effective address belongs to the easy handle, so it is copied before that handle is
    // cleaned up.
    res.url = effective ? effective : r->url;
    auto c = static_cast<CURLcode>(code);
    // CURLE_OK means a reply arrived whole, whatever its status: a 404 lands here as HttpStatus
    // with its body. In the other branch status stays 0 and any partial body is dropped.
    if (c == CURLE_OK) {
        res.status = static_cast<int>(status);
        res.body = std::move(r->body);
        res.outcome = status >= 200 && status < 300 ? HttpResult::Outcome::Ok : HttpResult::Outcome::HttpStatus;
        if (!res.ok()) res.error = "HTTP status " + std::to_string(status);
    } else {
        res.outcome = c == CURLE_OPERATION_TIMEDOUT ? HttpResult::Outcome::Timeout : HttpResult::Outcome::NetworkError;
        // Going over the limit reaches curl as a plain write error, so the flag supplies the real
        // reason.
        res.error = r->tooLarge ? "reply larger than " + std::to_string(r->options.maxBodyBytes) + " bytes"
                                : (r->errorBuffer[0] ? r->errorBuffer : curl_easy_strerror(c));
    }
    out.emplace_back(r->id, std::move(res));
}

void HttpClient::poll()
{
    // Keeps a callback that polls from re-entering curl and the delivery loop.
    if (m_polling) return;
    m_polling = true;
    int running = 0;
    curl_multi_perform(multi(m_multi), &running);

    std::vector<std::pair<HttpRequestId, HttpResult>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi(m_multi), &left)) {
        // Removing a handle invalidates its message, so handles are removed only after this loop.
        if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result, finished);
    }

    // Take the finished requests out before any callback runs: callbacks may start or cancel requests.
    std::vector<std::pair<Callback, OwnerCheck>> callbacks;
    std::vector<HttpRequestId> ids;
    for (auto& [id, res] : finished) {
        auto it = m_requests.find(id);
        Request* r = it->second;
        m_requests.erase(it);
        curl_multi_remove_handle(multi(m_multi), r->easy);
        curl_easy_cleanup(r->easy);
        // Moved out because the record is deleted just below, before the callback runs.
        callbacks.emplace_back(std::move(r->done), std::move(r->owner));
        ids.push_back(id);
        delete r;
    }
    // Lets cancel, called from a callback, reach the local id list; cleared again before that list
    // goes out of scope.
    m_delivering = &ids;
    for (size_t i = 0; i < finished.size(); ++i) {
        // Tested just before each call, since an earlier callback in this round may have cancelled
        // this request or destroyed its owner.
        if (ids[i] == 0 || !callbacks[i].second.alive() || !callbacks[i].first) continue; // cancelled meanwhile, or owner gone
        callbacks[i].first(finished[i].second);
    }
    m_delivering = nullptr;
    m_polling = false;
}

HttpClient& httpClient()
{
    static HttpClient c;
    return c;
}

} // namespace plat
