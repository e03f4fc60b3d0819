#pragma once
// An embedded web view: a page shown in a viewport rectangle over the whole
// display (stage units, mapped by the host like the stage), attached to or
// detached from the stage, with load, stop, page title and current location,
// and complete, error and cancellable location-changing events.
//
// Events never fire inside the call that caused them: a load completes in a
// later frame. A location change is announced only for navigation the page
// starts (a tap on a link), not for loadUrl(); a handler may cancel it with
// preventDefault(), and the view then stays on its page.
//
// Handlers may drop the last reference to the view; the view keeps itself
// alive until the handler returns. The owner check, when set, silences every
// handler once its owner is gone.
//
// This is the logic only. The desktop draws an attached view as a framed
// rectangle with the page title (WebViewDisplay); on a phone the system view
// would draw itself.
#include "platform/core/Geometry.h"
#include "platform/core/OwnerCheck.h"
#include "platform/core/Ref.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

class HttpClient;

/** Thrown by loadUrl for an address the view cannot load (only http and https load). */
class WebViewError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LocationChange {
    std::string location;
    void preventDefault() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

private:
    bool m_cancelled = false;
};

class WebView : public RefCounted {
public:
    ~WebView() override;

    virtual void loadUrl(const std::string& url) = 0;
    /** Stops loading; no event follows for the stopped load. */
    virtual void stop() = 0;
    virtual std::string title() const = 0;
    virtual std::string location() const = 0;
    virtual bool loading() const = 0;

    void setViewport(const Rect& r) { m_viewport = r; }
    const Rect& viewport() const { return m_viewport; }
    /** Shows the view over the stage (the phone's "stage = the stage"). */
    void attach();
    /** Takes it off the screen; the page stays loaded. */
    void detach();
    bool attached() const { return m_attached; }

    void onComplete(std::function<void()> fn) { m_onComplete = std::move(fn); }
    void onError(std::function<void(const std::string& message)> fn) { m_onError = std::move(fn); }
    void onLocationChanging(std::function<void(LocationChange&)> fn) { m_onChanging = std::move(fn); }
    void setOwner(OwnerCheck owner) { m_owner = std::move(owner); }

    /** A tap at a stage point inside the viewport (the host routes it). True when the view took it. */
    virtual bool tap(const Point& stagePoint);

    /** Attached views, first attached first (the last one is on top). */
    static std::vector<Ref<WebView>> attachedViews();
    /** Gives a stage tap to the top-most attached view whose viewport holds it; true when one took it. */
    static bool routeTap(const Point& stagePoint);

protected:
    WebView() = default;
    void emitComplete();
    void emitError(const std::string& message);
    /** Announces a page-started navigation; true when no handler cancelled it. */
    bool emitLocationChanging(const std::string& url);

private:
    Rect m_viewport;
    bool m_attached = false;
    OwnerCheck m_owner;
    std::function<void()> m_onComplete;
    std::function<void(const std::string&)> m_onError;
    std::function<void(LocationChange&)> m_onChanging;
};

/**
 * The desktop view: fetches the page over HTTP, reads its <title>, and turns a
 * tap inside the viewport into a navigation to the page's first link. Only a
 * 2xx reply (after redirects) completes; an error page, whatever its title,
 * is an error, as is no reply at all.
 */
class HttpWebView final : public WebView {
public:
    static Ref<HttpWebView> create(HttpClient* client = nullptr, int64_t timeoutMs = 10'000);
    ~HttpWebView() override;

    void loadUrl(const std::string& url) override;
    void stop() override;
    std::string title() const override { return m_title; }
    std::string location() const override { return m_location; }
    bool loading() const override { return m_request != 0; }
    bool tap(const Point& stagePoint) override;
    /** The first link of the loaded page, resolved; empty when it has none. */
    const std::string& firstLink() const { return m_firstLink; }

private:
    HttpWebView(HttpClient* client, int64_t timeoutMs);
    HttpClient& m_client;
    int64_t m_timeoutMs;
    uint64_t m_request = 0;
    std::string m_title;
    std::string m_location;
    std::string m_firstLink;
};

/** A fake for tests: records loads and stops; the test plays the page's events. */
class FakeWebView final : public WebView {
public:
    static Ref<FakeWebView> create() { return adopt(new FakeWebView()); }

    void loadUrl(const std::string& url) override;
    void stop() override;
    std::string title() const override { return m_title; }
    std::string location() const override { return m_location; }
    bool loading() const override { return m_loading; }

    /** The page loaded with this title: complete fires. */
    void finishLoad(const std::string& title);
    void failLoad(const std::string& message);
    /** The player tapped a link: the location-changing event; if not cancelled the view goes there. */
    bool clickLink(const std::string& url);

    std::vector<std::string> loads;
    int stops = 0;
    /** When set, loadUrl throws WebViewError (a load that throws). */
    bool throwOnLoad = false;

private:
    FakeWebView() = default;
    std::string m_title;
    std::string m_location;
    bool m_loading = false;
};

} // namespace plat
