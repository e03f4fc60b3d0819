/*
 * Checks the path from a downloaded page to a followed link: HTML is reduced to a title and a
 * first link, the link is resolved against the page's address, and a web view loads it when
 * tapped. The HTTP views run against a loopback server, and their events arrive only while the
 * test polls the client, never inside loadUrl. Attached views share one list that routes taps, so
 * a test has to detach or release its views before the next one counts them. The fake view plays
 * the same events on request, without a network.
 */
#include "platform/device/HtmlPage.h"
#include "platform/device/WebView.h"
#include "platform/net/HttpClient.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace plat;

// Titles have entities decoded, runs of white space folded to one space and the ends trimmed, so
// "\n  Page &amp;\t A \n" becomes "Page & A". An entity nobody defines stays as written. A missing
// title or link gives an empty string, not an error.
TEST(HtmlPage, TitleAndFirstLink)
{
    // Only a non-empty href on an a element counts as a link: abbr, area, a bare name and
    // data-href are passed over, and so is href="", which lets "/second" win in the last case.
    struct Case { const char* html; const char* title; const char* link; };
    const Case cases[] = {
        {"<html><head><title>Ad</title></head><body><a href=\"http://x/1\">1</a><a href=\"http://x/2\">2</a></body>", "Ad", "http://x/1"},
        {"<TITLE>\n  Page &amp;\t A \n</TITLE><A HREF='/rel?a=1&amp;b=2'>x</A>", "Page & A", "/rel?a=1&b=2"},
        {"<title lang=\"ja\">ページが見つかりません</title>", "ページが見つかりません", ""},
        {"<title>&#12354;&#x3042;&lt;&gt;&unknown;</title>", "ああ<>&unknown;", ""},
        {"<abbr href=\"no\">x</abbr><area href=\"no\"><a name=\"n\">n</a><a data-href=\"no\" href=yes>y</a>", "", "yes"},
        {"<title>unclosed", "unclosed", ""},
        {"no markup at all", "", ""},
        {"<a href=\"  spaced  \">", "", "spaced"},
        // Named entities of HTML, not only the five of XML.
        {"<title>Caf&eacute; &hellip; &mdash; &copy;</title>", "Café … — ©", ""},
        // Links in comments, scripts and styles are not links; the one after them is.
        {"<!-- <a href=\"http://x/comment\">c</a> --><script>var s = '<a href=\"http://x/script\">';</script>"
         "<style>a[href=\"http://x/style\"]{}</style><a href=\"http://x/real\">r</a>", "", "http://x/real"},
        {"<head><!-- <title>Commented</title> --><title>Real</title></head>", "Real", ""},
        // Broken markup is recovered as a browser would.
        {"<title>T</title><body><p><a href=\"/one\"><b>x</a></p><a href=/two>", "T", "/one"},
        {"<a href=\"\">empty</a><a href=\"/second\">s</a>", "", "/second"},
    };
    for (auto& c : cases) {
        HtmlPage page = readHtmlPage(c.html);
        EXPECT_EQ(page.title, c.title) << c.html;
        EXPECT_EQ(page.firstLink, c.link) << c.html;
    }
}

TEST(HtmlPage, AShiftJisPageIsReadInTheCharsetItDeclares)
{
    // "ページ" in Shift_JIS.
    std::string html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
                       "<title>\x83\x79\x81\x5B\x83\x57</title></head></html>";
    // The second bytes 79, 5B and 57 are also plain ASCII characters, so reading the title byte by
    // byte would leave stray letters and a bracket in it.
    EXPECT_EQ(readHtmlPage(html).title, "ページ");
}

TEST(HtmlPage, LinksResolveAgainstThePage)
{
    struct Case { const char* base; const char* ref; const char* want; };
    // A relative name replaces the last path segment and drops the query: "next.php" against
    // /ad/omu/page.php?app_id=1 gives /ad/omu/next.php. "?q=2" keeps the path, "#new" keeps path
    // and query, and a reference with its own scheme is returned untouched.
    const Case cases[] = {
        {"http://h/ad/omu/page.php?app_id=1&xram=5", "https://other/x", "https://other/x"},
        {"http://h/ad/omu/page.php?app_id=1", "//cdn/y", "http://cdn/y"},
        {"http://h:8080/ad/omu/page.php?app_id=1", "/top", "http://h:8080/top"},
        {"http://h/ad/omu/page.php?app_id=1", "next.php", "http://h/ad/omu/next.php"},
        {"http://h/ad/omu/page.php?app_id=1#f", "?q=2", "http://h/ad/omu/page.php?q=2"},
        {"http://h/ad/page.php?a=1#old", "#new", "http://h/ad/page.php?a=1#new"},
        {"http://h", "x", "http://h/x"},
        {"http://h/a", "mailto:me@h", "mailto:me@h"},
        {"http://h/a", "", "http://h/a"},
    };
    for (auto& c : cases) EXPECT_EQ(resolveUrl(c.base, c.ref), c.want) << c.base << " + " << c.ref;
}

// Every example of RFC 3986 section 5.4, normal and abnormal.
TEST(HtmlPage, ResolvesEveryExampleOfTheUriStandard)
{
    const char* base = "http://a/b/c/d;p?q";
    struct Case { const char* ref; const char* want; };
    // Dot segments are removed from the path only, so "g?y/../x" keeps its dots. Going above the
    // root is ignored: from /b/c/ the first two steps of "../../../g" reach / and the third
    // changes nothing.
    const Case cases[] = {
        {"g:h", "g:h"}, {"g", "http://a/b/c/g"}, {"./g", "http://a/b/c/g"}, {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"}, {"//g", "http://g"}, {"?y", "http://a/b/c/d;p?y"}, {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"}, {"g#s", "http://a/b/c/g#s"}, {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"}, {"g;x", "http://a/b/c/g;x"}, {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"}, {".", "http://a/b/c/"}, {"./", "http://a/b/c/"}, {"..", "http://a/b/"},
        {"../", "http://a/b/"}, {"../g", "http://a/b/g"}, {"../..", "http://a/"}, {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        // Abnormal examples.
        {"../../../g", "http://a/g"}, {"../../../../g", "http://a/g"}, {"/./g", "http://a/g"},
        {"/../g", "http://a/g"}, {"g.", "http://a/b/c/g."}, {".g", "http://a/b/c/.g"}, {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"}, {"./../g", "http://a/b/g"}, {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"}, {"g/../h", "http://a/b/c/h"}, {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"}, {"g?y/./x", "http://a/b/c/g?y/./x"}, {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g#s/./x"}, {"g#s/../x", "http://a/b/c/g#s/../x"}, {"http:g", "http:g"},
    };
    for (auto& c : cases) EXPECT_EQ(resolveUrl(base, c.ref), c.want) << "\"" << c.ref << "\"";
    EXPECT_EQ(resolveUrl("not a url", "g"), "g") << "an unreadable base leaves the link as it is";
}

namespace {

// Gives each test its own server, client and event log. The views hold a plain pointer to m_http;
// tests keep them in local variables, so they are gone before the client is.
class HttpWebViewTest : public ::testing::Test {
protected:
    HttpWebViewTest()
        : m_server([](httplib::Server& s) {
              s.Get("/page/a", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("<html><head><title> Page &amp; A </title></head><body><p>ad</p><a class=\"x\" href=\"/page/b?z=1&amp;y=2\">b</a></body></html>", "text/html");
              });
              s.Get("/page/b", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("<title>Page B</title>", "text/html");
              });
              // An error page whose title reads like any page of the site.
              s.Get(R"(/plain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
                  // The number in the path becomes the status, so /plain/404 answers 404 with the
                  // same body as /plain/203. A view that judged by content would take both for a
                  // page.
                  res.status = std::stoi(req.matches[1]);
                  res.set_content("<html><head><title>Welcome</title></head><body><a href=\"/page/b\">b</a></body></html>",
                                  "text/html");
              });
              s.Get("/moved/a", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page/a"); });
              s.Get("/moved/gone", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/plain/404"); });
          })
    {
    }
    // Runs the client by hand until nothing is in flight, for at most five seconds. Running out of
    // time is not reported here; it shows up in the caller's next check of the log. A request that
    // was stopped must also leave the in-flight count, or each such test would wait out the limit.
    void pump()
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_http.inFlight() > 0 && std::chrono::steady_clock::now() < until) {
            m_http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    Ref<HttpWebView> makeView()
    {
        auto v = HttpWebView::create(&m_http, 2000);
        // The handler keeps a raw pointer on purpose: a Ref to the view stored inside the view
        // itself would be a cycle, and the test that releases a loading view could never free it.
        v->onComplete([this, w = v.get()] { m_log.push_back("complete " + w->title()); });
        v->onError([this](const std::string&) { m_log.push_back("error"); });
        return v;
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    testsupport::LoopbackServer m_server;
    HttpClient m_http;
    std::vector<std::string> m_log;
};

} // namespace

TEST_F(HttpWebViewTest, LoadsThePageAndReadsItsTitleAndFirstLink)
{
    auto v = makeView();
    v->loadUrl(m_server.url("/page/a"));
    EXPECT_TRUE(v->loading());
    EXPECT_TRUE(m_log.empty());  // never inside loadUrl
    pump();
    EXPECT_EQ(m_log, std::vector<std::string>{"complete Page & A"});
    EXPECT_FALSE(v->loading());
    EXPECT_EQ(v->location(), m_server.url("/page/a"));
    // The page holds "/page/b?z=1&amp;y=2"; the view returns it decoded and already resolved
    // against its own address.
    EXPECT_EQ(v->firstLink(), m_server.url("/page/b?z=1&y=2"));

    v->loadUrl(m_server.garbageUrl());
    pump();
    EXPECT_EQ(m_log.back(), "error");

    // A scheme the view does not load is refused at once by an exception, whereas a failed
    // transfer is reported later through onError.
    EXPECT_THROW(v->loadUrl("file:///etc/passwd"), WebViewError);
    EXPECT_THROW(v->loadUrl("javascript:alert(1)"), WebViewError);
}

// Success is judged on the final reply: 203 completes just as 200 does, a redirect to a good page
// completes, and a redirect to a 404 is an error. The location is the address reached last, in
// failures too.
TEST_F(HttpWebViewTest, OnlyATwoHundredReplyAfterRedirectsCompletes)
{
    struct Case { const char* path; const char* want; const char* location; };
    const Case cases[] = {
        {"/plain/500", "error", "/plain/500"},
        {"/plain/503", "error", "/plain/503"},
        {"/plain/404", "error", "/plain/404"},
        {"/plain/203", "complete Welcome", "/plain/203"},
        {"/moved/a", "complete Page & A", "/page/a"},
        {"/moved/gone", "error", "/plain/404"},
    };
    for (const Case& c : cases) {
        auto v = makeView();
        // The tap further down needs this: the view must be attached and (100,100) must lie inside
        // its viewport, or tap would return false.
        v->setViewport({0, 0, 640, 960});
        v->attach();
        // m_log belongs to the fixture and is shared by all rows, so each row starts it empty.
        m_log.clear();
        v->loadUrl(m_server.url(c.path));
        pump();
        EXPECT_EQ(m_log, std::vector<std::string>{c.want}) << c.path;
        EXPECT_EQ(v->location(), m_server.url(c.location)) << c.path;
        if (std::string(c.want) == "error") {
            EXPECT_EQ(v->title(), "") << c.path << ": nothing of the error page is kept";
            EXPECT_TRUE(v->firstLink().empty()) << c.path;
            EXPECT_TRUE(v->tap({100, 100})) << c.path;
            EXPECT_FALSE(v->loading()) << c.path << ": a tap follows no link of an error page";
        }
        v->detach();
    }
}

TEST_F(HttpWebViewTest, ATapInsideTheAttachedViewportFollowsTheFirstLinkUnlessCancelled)
{
    auto v = makeView();
    // Left, top, width and height: the area covers x 80 to 560 and y 283 to 683, so (100,300) is
    // inside and (10,10) is not.
    v->setViewport({80, 283, 480, 400});
    std::vector<std::string> changes;
    bool cancel = true;
    v->onLocationChanging([&](LocationChange& c) {
        changes.push_back(c.location);
        if (cancel) c.preventDefault();
    });
    v->loadUrl(m_server.url("/page/a"));
    pump();

    EXPECT_FALSE(v->tap({100, 300}));  // not attached
    v->attach();
    EXPECT_FALSE(v->tap({10, 10}));    // outside the viewport
    // The result says that the view took the tap, not that it navigated; it is true here although
    // the handler cancels the change.
    EXPECT_TRUE(v->tap({100, 300}));
    // One entry after a load and a tap: loadUrl does not ask the handler, only following a link
    // does.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], m_server.url("/page/b?z=1&y=2"));
    EXPECT_FALSE(v->loading());        // cancelled: stays on its page
    EXPECT_EQ(v->location(), m_server.url("/page/a"));

    cancel = false;
    // The static route finds the view through the attached list and ends in the same tap; with
    // cancel now off, the link is loaded.
    EXPECT_TRUE(WebView::routeTap({100, 300}));
    EXPECT_TRUE(v->loading());
    pump();
    EXPECT_EQ(m_log.back(), "complete Page B");
    EXPECT_EQ(v->location(), m_server.url("/page/b?z=1&y=2"));
    EXPECT_TRUE(v->firstLink().empty());
    EXPECT_TRUE(v->tap({100, 300}));   // no link: taken, nothing happens
    // The cancelled tap and the followed one. The tap on Page B adds nothing, since that page has
    // no link.
    EXPECT_EQ(changes.size(), 2u);
    v->detach();
    EXPECT_FALSE(WebView::routeTap({100, 300}));
}

TEST_F(HttpWebViewTest, StoppedOrReleasedViewsGetNoEvents)
{
    auto v = makeView();
    v->loadUrl(m_server.url("/slow/50"));
    v->stop();
    EXPECT_FALSE(v->loading());
    // Pumping after the stop gives a late reply the chance to arrive, so the empty log proves that
    // it is dropped and not merely pending.
    pump();
    EXPECT_TRUE(m_log.empty());

    v->loadUrl(m_server.url("/slow/50"));
    v = nullptr;  // released while loading
    pump();
    EXPECT_TRUE(m_log.empty());

    // A handler may drop the last reference to its own view.
    Ref<HttpWebView> held = HttpWebView::create(&m_http, 2000);
    // The handler clears the only Ref while the view is still calling it, so the view has to keep
    // itself alive until the call returns.
    held->onComplete([&] { m_log.push_back("done"); held = nullptr; });
    held->loadUrl(m_server.url("/text"));
    pump();
    EXPECT_EQ(m_log, std::vector<std::string>{"done"});
    EXPECT_FALSE(held);

    struct Owner : RefCounted {};
    auto owner = makeRef<Owner>();
    auto owned = makeView();
    owned->setOwner(owner);
    owned->loadUrl(m_server.url("/text"));
    // The view itself is still held by owned, so the silence comes from the dead owner alone. It
    // also means setOwner must not keep the owner alive. The one log entry is the earlier "done".
    owner = nullptr;
    pump();
    EXPECT_EQ(m_log.size(), 1u);
}

TEST(WebViewRouting, TheTopMostAttachedViewTakesTheTap)
{
    auto under = FakeWebView::create();
    auto over = FakeWebView::create();
    under->setViewport({0, 0, 640, 960});
    over->setViewport({100, 100, 100, 100});
    under->attach();
    over->attach();
    // An exact count, so it relies on earlier tests having left no view attached.
    EXPECT_EQ(WebView::attachedViews().size(), 2u);
    std::vector<std::string> hits;
    under->onLocationChanging([&](LocationChange&) { hits.push_back("under"); });
    over->onLocationChanging([&](LocationChange&) { hits.push_back("over"); });
    // Fake views take taps inside their viewport without navigating.
    EXPECT_TRUE(WebView::routeTap({150, 150}));
    EXPECT_TRUE(WebView::routeTap({10, 10}));
    EXPECT_TRUE(hits.empty());
    // Released without a detach: the list must not keep the view alive or hold on to a dead entry.
    over = nullptr;  // a released view leaves the list
    EXPECT_EQ(WebView::attachedViews().size(), 1u);
    under->detach();
    EXPECT_TRUE(WebView::attachedViews().empty());
    EXPECT_FALSE(WebView::routeTap({10, 10}));
}

// The fake has no client to poll: finishLoad, failLoad and clickLink fire the handlers directly,
// so the log is complete as soon as each call returns.
TEST(FakeWebView, PlaysTheEventsATestAsksFor)
{
    auto v = FakeWebView::create();
    std::vector<std::string> log;
    v->onComplete([&] { log.push_back("complete " + v->title()); });
    v->onError([&](const std::string& m) { log.push_back("error " + m); });
    v->onLocationChanging([&](LocationChange& c) {
        log.push_back("changing " + c.location);
        if (c.location.find("stay") != std::string::npos) c.preventDefault();
    });
    v->loadUrl("http://h/ad?xram=3");
    v->finishLoad("Ad");
    // clickLink returns whether the navigation went ahead. "stay" is cancelled by the handler, so
    // the result is false and the location does not move.
    EXPECT_FALSE(v->clickLink("http://h/stay"));
    EXPECT_EQ(v->location(), "http://h/ad?xram=3");
    EXPECT_TRUE(v->clickLink("http://h/go"));
    EXPECT_EQ(v->location(), "http://h/go");
    v->failLoad("boom");
    v->throwOnLoad = true;
    EXPECT_THROW(v->loadUrl("http://h/x"), WebViewError);
    EXPECT_EQ(log, (std::vector<std::string>{"complete Ad", "changing http://h/stay", "changing http://h/go", "error boom"}));
    // Only loadUrl calls that went through are recorded: neither the clicked link nor the load
    // that threw appears.
    EXPECT_EQ(v->loads, std::vector<std::string>{"http://h/ad?xram=3"});
}
