/*
 * Keeps a list of attached web views, routes taps to them and fires their page events, with an
 * HTTP-backed view and a test double built on that base. The list holds weak handles in attach
 * order, so it never keeps a view alive, and its end is the top of the stack. A load runs from
 * loadUrl through the client's reply to a complete or error event, and a tap on a loaded page may
 * start the next load.
 */
#include "platform/device/WebView.h"

#include "platform/core/Error.h"
#include "platform/device/HtmlPage.h"
#include "platform/net/Browser.h"
#include "platform/net/HttpClient.h"

#include <algorithm>

namespace plat {

namespace {

std::vector<WeakRef<WebView>>& registry()
{
    static std::vector<WeakRef<WebView>> views;
    return views;
}

void prune()
{
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const WeakRef<WebView>& w) { return !w.alive(); }), r.end());
}

} // namespace

WebView::~WebView()
{
    // The weak entry reads as dead from here on; drop it so the list stays short.
    auto& r = registry();
    // is(this) still matches here, because ~RefCounted, which clears the alive flag, runs after
    // this destructor.
    r.erase(std::remove_if(r.begin(), r.end(), [this](const WeakRef<WebView>& w) { return !w.alive() || w.is(this); }), r.end());
}

void WebView::attach()
{
    // A second attach keeps the view's place; to raise it to the top, detach it first.
    if (m_attached) return;
    m_attached = true;
    prune();
    registry().emplace_back(this);
}

void WebView::detach()
{
    if (!m_attached) return;
    m_attached = false;
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const WeakRef<WebView>& w) { return !w.alive() || w.is(this); }), r.end());
}

std::vector<Ref<WebView>> WebView::attachedViews()
{
    // Strong references in a separate vector let handlers attach, detach or release views while a
    // caller iterates.
    std::vector<Ref<WebView>> out;
    for (auto& w : registry())
        if (auto v = w.lock()) out.push_back(v);
    return out;
}

bool WebView::routeTap(const Point& p)
{
    auto views = attachedViews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        // The top-most hit decides: with A attached before an overlapping B, B gets the tap and A
        // is not tried even if B answers false.
        if ((*it)->viewport().contains(p.x, p.y)) return (*it)->tap(p);
    }
    return false;
}

bool WebView::tap(const Point& p) { return m_attached && m_viewport.contains(p.x, p.y); }

void WebView::emitComplete()
{
    Ref<WebView> keep(this); // the handler may drop the last outside reference
    if (m_onComplete && m_owner.alive()) {
        // Runs a copy, so the handler may replace itself through onComplete while it executes.
        auto fn = m_onComplete;
        fn();
    }
}

void WebView::emitError(const std::string& message)
{
    Ref<WebView> keep(this);
    if (m_onError && m_owner.alive()) {
        auto fn = m_onError;
        fn(message);
    }
}

bool WebView::emitLocationChanging(const std::string& url)
{
    Ref<WebView> keep(this);
    LocationChange change;
    change.location = url;
    if (m_onChanging && m_owner.alive()) {
        auto fn = m_onChanging;
        fn(change);
    }
    // With no handler or a dead owner nothing can cancel, so the navigation goes ahead.
    return !change.cancelled();
}

// --- HttpWebView -------------------------------------------------------------

HttpWebView::HttpWebView(HttpClient* client, int64_t timeoutMs)
    : m_client(client ? *client : httpClient()), m_timeoutMs(timeoutMs)
{
}

Ref<HttpWebView> HttpWebView::create(HttpClient* client, int64_t timeoutMs) { return adopt(new HttpWebView(client, timeoutMs)); }

HttpWebView::~HttpWebView()
{
    // The client is held by reference and must outlive the view.
    if (m_request) m_client.cancel(m_request);
}

void HttpWebView::loadUrl(const std::string& url)
{
    // Checked before stop(), so a refused address leaves the current page and load untouched.
    if (!isWebUrl(url)) throw WebViewError("web view cannot load '" + url.substr(0, 200) + "': only http and https addresses load");
    stop();
    m_location = url;
    m_title.clear();
    m_firstLink.clear();
    HttpOptions options;
    options.timeoutMs = m_timeoutMs;
    // Weakly owned: a view released before its reply gets no callback.
    m_request = m_client.get(
        url,
        [this](const HttpResult& r) {
            // Cleared before any event: a handler that calls loadUrl stores a new id here, which
            // must not be wiped afterwards.
            m_request = 0;
            if (r.outcome == HttpResult::Outcome::NetworkError || r.outcome == HttpResult::Outcome::Timeout) {
                emitError(r.error);
                return;
            }
            if (!r.ok()) {
                // An error page is no page of the site: its title may read like any other.
                m_location = r.url;
                emitError("HTTP status " + std::to_string(r.status));
                return;
            }
            m_location = r.url;
            HtmlPage page = readHtmlPage(r.body);
            m_title = page.title;
            m_firstLink = page.firstLink.empty() ? std::string() : resolveUrl(r.url, page.firstLink);
            emitComplete(); // `this` may be gone after this line
        },
        this, options);
}

void HttpWebView::stop()
{
    if (m_request) m_client.cancel(m_request);
    m_request = 0;
}

bool HttpWebView::tap(const Point& p)
{
    if (!WebView::tap(p)) return false;
    if (loading() || m_firstLink.empty()) return true;
    // A copy is needed because loadUrl takes its address by reference and clears m_firstLink
    // before the request uses it.
    std::string link = m_firstLink;
    Ref<HttpWebView> keep(this); // handlers of the change may release the view
    if (!emitLocationChanging(link)) return true;
    // Without this test loadUrl would throw out of the tap for such a link.
    if (!isWebUrl(link)) {
        trace("web view: link not followed (not a web address): " + link.substr(0, 200));
        return true;
    }
    loadUrl(link);
    return true;
}

// --- FakeWebView ------------------------------------------------------------

void FakeWebView::loadUrl(const std::string& url)
{
    // Throws before recording, so loads lists accepted addresses only.
    if (throwOnLoad || !isWebUrl(url)) throw WebViewError("web view cannot load '" + url + "'");
    loads.push_back(url);
    m_location = url;
    m_loading = true;
}

void FakeWebView::stop()
{
    ++stops;
    m_loading = false;
}

void FakeWebView::finishLoad(const std::string& title)
{
    m_title = title;
    // Reset before the event, so a load begun by the handler stays marked as loading.
    m_loading = false;
    emitComplete();
}

void FakeWebView::failLoad(const std::string& message)
{
    m_loading = false;
    emitError(message);
}

bool FakeWebView::clickLink(const std::string& url)
{
    // A cancelled click changes neither location nor loading state; an accepted one is not added
    // to loads.
    if (!emitLocationChanging(url)) return false;
    m_location = url;
    m_loading = true;
    return true;
}

} // namespace plat
