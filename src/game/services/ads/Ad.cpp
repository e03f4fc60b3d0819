/*
 * Runs one ad web view as a small state machine over flags. load() requests a page, the view's
 * callbacks set ngFlg (99 before the first load, 1 after a failure) and compFlg (1 once accepted),
 * and show() or hide() then moves the viewport. The one-second tick() drives retries and periodic
 * reloads. Overlay state, timers and the exempt link list come from the manager, which must
 * outlive the frame.
 */
#include "game/services/ads/Ad.h"

#include "game/frame/Utility.h"
#include "game/services/ads/AdManager.h"
#include "game/services/ads/AdRules.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/device/WebView.h"
#include "platform/display/Container.h"
#include "platform/net/Browser.h"
#include "platform/timer/Timer.h"

// The rectangle begins at -1000, -1000, which _start refuses, so a frame needs a placeholder or a
// setRect call before it can start.
Ad::Ad(AdManager& manager, std::string adUrl, int width, int height, int reload_sec)
    : m_manager(manager), m_adUrl(std::move(adUrl)), m_rect{-1000, -1000, double(width), double(height)},
      m_reloadSec(reload_sec)
{
    if (reload_sec < 30)
        throw plat::DeveloperError("AD ERROR:リロード秒数は30秒以上にしてください");
    if (m_adUrl.empty())
        return; // no portal host: nothing is ever requested
    m_view = m_manager.makeWebView();
    m_view->setViewport(m_rect);
    m_view->attach();
    // The handlers capture this; the destructor clears them.
    m_view->onComplete([this] { onComplete(); });
    m_view->onError([this](const std::string&) { onError(); });
    m_view->onLocationChanging([this](plat::LocationChange& c) { onLocationChanging(c); });
}

Ad::~Ad()
{
    // Timer and view are reference-counted, so another holder could keep them alive and call back
    // into a destroyed frame.
    if (m_timer) {
        m_timer->stop();
        m_timer->onTick({});
    }
    if (m_view) {
        m_view->onComplete({});
        m_view->onError({});
        m_view->onLocationChanging({});
        m_view->stop();
        m_view->detach();
    }
}

bool Ad::timerRunning() const { return m_timer && m_timer->running(); }

void Ad::show()
{
    m_shown = true;
    if (m_view)
        m_view->setViewport(m_rect);
}

void Ad::hide()
{
    m_shown = false;
    // m_rect itself is left alone, so show() can return to the same place.
    if (m_view)
        m_view->setViewport({m_rect.x, -1000, m_rect.width, m_rect.height});
}

void Ad::setRect(const plat::Rect& r)
{
    m_rect = r;
    if (StartFlg == 1 && is_conmplete())
        show();
    else
        hide();
}

void Ad::showUnlessOverlaid()
{
    // The full-screen ad and the wall hold back every frame, the interstitial only those with
    // shurui 0. _chudan, unlike a plain hide, also marks the frame as held while its timer runs.
    if (m_manager._is_disp_jishaZengamen() || m_manager._is_disp_jishaWall() ||
        (m_manager._is_disp_interAdMC() && shurui == 0))
        _chudan();
    else
        show();
}

void Ad::load()
{
    // The random number varies the address between loads, so a cached copy is less likely to
    // answer. It is joined with &, so m_adUrl must already contain a query.
    m_adUrlRam = m_adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    try {
        if (!m_view)
            throw plat::WebViewError("no portal host");
        m_view->loadUrl(m_adUrlRam);
    } catch (const plat::WebViewError&) {
        hide();
        ngFlg = 1;
    }
}

void Ad::_reload()
{
    m_timerCnt = 0;
    ngFlg = 0;
    compFlg = 0;
    load();
}

void Ad::_reload_sec_over()
{
    // ngFlg begins at 99, so a frame that never loaded passes the same nonzero test as a failed
    // one.
    if (ngFlg != 0 || m_timerCnt >= m_reloadSec)
        _reload();
}

void Ad::_start(plat::DisplayObject* placeholder)
{
    if (placeholder) {
        plat::Point p = placeholder->localToGlobal({0, 0});
        const plat::DisplayObject* top = placeholder;
        // Measuring against the topmost ancestor includes the scaling of every parent in between,
        // so the placeholder must already be on the stage.
        while (top->parent())
            top = top->parent();
        plat::Rect b = placeholder->getBounds(top);
        m_rect = {p.x, p.y, b.width, b.height};
    }
    // A rectangle still parked at -1000, or one without size, counts as not placed: the frame does
    // not start and no timer is made.
    if (m_rect.x < -200 || m_rect.y < -200 || m_rect.width < 1 || m_rect.height < 1)
        return;
    StartFlg = 1;
    start_reload_flg = 1;
    // An accepted page can show at once and a failed or never loaded one is requested now; one
    // still loading is left to onComplete.
    if (is_conmplete()) {
        if (chudanFlg == 0)
            showUnlessOverlaid();
        else
            hide();
    } else if (ngFlg != 0) {
        _reload();
    }
    // A timer that tick() stopped is replaced here, but m_timerCnt is kept, so the reload count
    // carries on.
    if (m_reloadSec > 0 && !timerRunning()) {
        if (m_timer)
            m_timer->onTick({});
        m_timer = plat::Timer::create(1000, 0, m_manager.timers());
        m_timer->onTick([this] { tick(); });
        m_timer->start();
    }
}

void Ad::_start_no_reload(plat::DisplayObject* placeholder)
{
    _start(placeholder);
    // Cleared afterwards because _start sets it. Retries after a failure go on, as tick() does not
    // look at this flag for them.
    start_reload_flg = 0;
}

void Ad::_stop()
{
    StartFlg = 0;
    chudanFlg = 0;
    hide();
}

void Ad::_chudan()
{
    hide();
    // A frame that was never started has no timer and gets no mark, so an earlier overlay cannot
    // keep its first _start hidden.
    if (timerRunning())
        chudanFlg = 1;
}

void Ad::_onActive()
{
    chudanFlg = 0;
    if (StartFlg == 1 && is_conmplete())
        show();
    else if (StartFlg == 1 && ngFlg == 1)
        _reload();
    // Restarts the timer that tick() stops when it finds the application suspended.
    if (m_timer && !m_timer->running())
        m_timer->start();
}

void Ad::tick()
{
    if (m_manager.suspended()) {
        m_timer->stop();
        return;
    }
    ++m_timerCnt;
    if (ngFlg == 1) {
        // A started frame that failed tries again now and then, so a short
        // network loss does not empty it for the rest of the run.
        if (StartFlg == 1 && m_timerCnt % reload_sec_ng == 0)
            _reload();
        return;
    }
    // The count also runs while the frame is stopped: with 60 seconds, a frame stopped at 50 and
    // started again 20 ticks later reloads on its next tick.
    if (m_timerCnt >= m_reloadSec && StartFlg == 1 && start_reload_flg == 1) {
        m_timerCnt = 0;
        compFlg = 0;
        load(); // the old page stays until the new one is accepted
    }
}

void Ad::onComplete()
{
    // A completion that follows an error must not bring the frame back; _reload clears the mark
    // first.
    if (ngFlg == 1) {
        hide();
        return;
    }
    std::string title = m_view->title();
    // An accepted page that completes again without a title keeps its state instead of being
    // judged anew.
    if (compFlg == 1 && title.empty())
        return;
    if (!isAdTitle(title)) {
        ngFlg = 1;
        hide();
        return;
    }
    m_manager.pageAccepted();
    ngFlg = 0;
    compFlg = 1;
    timeStamp = static_cast<int>(plat::clock().wallSeconds());
    // A page may be accepted before the frame is started or while it is held; it then waits hidden
    // for _start or _onActive.
    if (StartFlg == 1 && timerRunning() && chudanFlg == 0)
        showUnlessOverlaid();
    else
        hide();
}

void Ad::onError()
{
    ngFlg = 1;
    hide();
}

void Ad::onLocationChanging(plat::LocationChange& change)
{
    // tap keeps a pointer to this list, so it must live until decideAdLink returns.
    std::vector<std::string> exempt = m_manager.adNG().get_ng_list();
    AdLinkTap tap;
    tap.location = m_view->location();
    tap.newLocation = change.location;
    tap.adUrl = m_adUrl;
    tap.adUrlRam = m_adUrlRam;
    tap.accepted = is_conmplete();
    tap.exempt = &exempt;
    switch (decideAdLink(tap)) {
    case AdLinkAction::LoadInside: break;
    case AdLinkAction::OpenInBrowser:
        // Cancelled inside the frame so that the ad page stays in place while the link opens
        // outside.
        change.preventDefault();
        m_manager.browser().open(change.location);
        break;
    case AdLinkAction::Drop: change.preventDefault(); break;
    }
}
