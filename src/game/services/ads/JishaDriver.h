#pragma once
// The web-view driver of the maker's own full-screen ad (AdZengamen) and app
// wall (AdAppJisha). Its view is attached only while it shows a page. It
// reports to its clip: complete (the page shows) and error (a failed load, a
// web-view error or a page that is no ad: an error page is never shown).
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace plat {
class WebView;
struct LocationChange;
} // namespace plat

class AdManager;

class JishaDriver {
public:
    struct Clip {
        std::function<void()> complete, error;
    };
    /** ignoreWhileFailed: a page completing while the view is marked failed is dropped unseen (the full-screen ad). */
    JishaDriver(AdManager& manager, std::string adUrl, Clip clip, bool ignoreWhileFailed);
    ~JishaDriver();
    JishaDriver(const JishaDriver&) = delete;
    JishaDriver& operator=(const JishaDriver&) = delete;

    /** Sets the page's rectangle; preload: loads now unless a page was accepted. */
    void _set(const plat::Rect& rect, bool preload);
    /** Opens: shows an accepted page at once, otherwise loads one. */
    void _start();
    /** Closes: detached, viewport hidden, loading stopped. */
    void _stop();

    const std::string& adUrl() const { return m_adUrl; }
    const std::string& adUrlRam() const { return m_adUrlRam; }
    const plat::Rect& rect() const { return m_rect; }
    bool accepted() const { return compFlg == 1; }
    bool failed() const { return ngFlg == 1; }
    plat::WebView* view() const { return m_view.get(); }

    int StartFlg = 0;
    int setFlg = 0;

private:
    void load();
    void fail();
    void attachOnRect();
    void onComplete();
    void onLocationChanging(plat::LocationChange& change);

    AdManager& m_manager;
    std::string m_adUrl, m_adUrlRam;
    Clip m_clip;
    bool m_ignoreWhileFailed;
    plat::Rect m_rect;
    int ngFlg = 99;
    int compFlg = 0;
    plat::Ref<plat::WebView> m_view;
};
