#pragma once
// One ad frame: a web page of the app-portal server in an embedded web view,
// laid over an editor-placed placeholder. The view stays attached from
// construction on; the frame is shown by putting the viewport on its
// rectangle and hidden by moving that rectangle to y -1000.
//
// A frame is on screen only while it is started, its page is accepted (a
// title that is no error page's), it is not held hidden and no overlay hides
// it. A one-second timer counts from the first start; a frame started with
// _start is reloaded every reload_sec ticks while started, one started with
// _start_no_reload keeps its page. Failures are silent: the frame hides.
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

#include <string>

namespace plat {
class DisplayObject;
class Timer;
class WebView;
struct LocationChange;
} // namespace plat

class AdManager;

class Ad {
public:
    /** adUrl: the page without its random part; empty (no portal host) makes a frame that never loads. */
    Ad(AdManager& manager, std::string adUrl, int width, int height, int reload_sec);
    ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    /** Starts the frame over the placeholder (its stage rectangle), or at its own rectangle. */
    void _start(plat::DisplayObject* placeholder = nullptr);
    /** As _start, but no periodic reload while started. */
    void _start_no_reload(plat::DisplayObject* placeholder = nullptr);
    void _stop();
    /** Held hidden while the app is away or an overlay shows. */
    void _chudan();
    void _onActive();
    /** Loads when never loaded, failed, or reload_sec ticks have passed since the last load. */
    void _reload_sec_over();
    void _reload();
    /** A page is loaded and accepted. */
    bool is_conmplete() const { return ngFlg == 0 && compFlg == 1; }

    /** Sets the frame's rectangle in stage coordinates: shown there when started and accepted, else hidden. */
    void setRect(const plat::Rect& r);
    const plat::Rect& rect() const { return m_rect; }
    const std::string& adUrl() const { return m_adUrl; }
    const std::string& adUrlRam() const { return m_adUrlRam; }
    int reloadSec() const { return m_reloadSec; }
    bool started() const { return StartFlg == 1; }
    /** The page is on screen now (the viewport is the frame's rectangle). */
    bool shown() const { return m_shown; }
    bool failed() const { return ngFlg == 1; }
    int timerCnt() const { return m_timerCnt; }
    bool timerRunning() const;
    /** The frame's web view (null when it never loads). */
    plat::WebView* view() const { return m_view.get(); }

    int timeStamp = 0;
    int shurui = 0;
    int chudanFlg = 0;
    int StartFlg = 0;

    /** Failed frames that are started try again every this many ticks. */
    static constexpr int reload_sec_ng = 10;

private:
    void load();
    void show();
    void hide();
    /** Shown, or held hidden while an overlay hides this kind of frame. */
    void showUnlessOverlaid();
    void tick();
    void onComplete();
    void onError();
    void onLocationChanging(plat::LocationChange& change);

    AdManager& m_manager;
    std::string m_adUrl, m_adUrlRam;
    plat::Rect m_rect;
    int m_reloadSec;
    int ngFlg = 99;
    int compFlg = 0;
    int start_reload_flg = 0;
    int m_timerCnt = 0;
    bool m_shown = false;
    plat::Ref<plat::WebView> m_view;
    plat::Ref<plat::Timer> m_timer;
};
