/*
 * Loads one ad page into a web view and decides when that view may be seen. load requests the
 * address with a fresh random part, and onComplete accepts or fails the result by its title.
 * StartFlg says whether the owner wants the page open and compFlg whether one is accepted; the
 * view is attached only when both are 1. Failures from the view, the title test or loadUrl itself
 * all go through fail.
 */
#include "game/services/ads/JishaDriver.h"

#include "game/frame/Utility.h"
#include "game/services/ads/AdManager.h"
#include "game/services/ads/AdRules.h"
#include "platform/device/WebView.h"
#include "platform/net/Browser.h"

JishaDriver::JishaDriver(AdManager& manager, std::string adUrl, Clip clip, bool ignoreWhileFailed)
    : m_manager(manager), m_adUrl(std::move(adUrl)), m_clip(std::move(clip)), m_ignoreWhileFailed(ignoreWhileFailed)
{
    if (m_adUrl.empty())
        return; // no portal host: nothing is ever requested
    m_view = m_manager.makeWebView();
    // The handlers capture this; the destructor clears them.
    m_view->onComplete([this] { onComplete(); });
    m_view->onError([this](const std::string&) { fail(); });
    m_view->onLocationChanging([this](plat::LocationChange& c) { onLocationChanging(c); });
}

JishaDriver::~JishaDriver()
{
    if (!m_view)
        return;
    // Handlers are cleared before stop and detach, so nothing these set off can call into an
    // object being destroyed.
    m_view->onComplete({});
    m_view->onError({});
    m_view->onLocationChanging({});
    m_view->stop();
    m_view->detach();
}

void JishaDriver::attachOnRect()
{
    m_view->setViewport(m_rect);
    m_view->attach();
}

void JishaDriver::fail()
{
    ngFlg = 1;
    // load also gets here without a view, when the address was empty.
    if (m_view) {
        m_view->detach();
        m_view->setViewport({});
    }
    if (m_clip.error)
        m_clip.error();
}

void JishaDriver::load()
{
    // Kept in m_adUrlRam because decideAdLink compares the view's location with it. The "&" means
    // m_adUrl must already carry a query.
    m_adUrlRam = m_adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    compFlg = 0;
    ngFlg = 0;
    try {
        // Thrown so that a driver without a view reports the error to its clip like a failed load.
        if (!m_view)
            throw plat::WebViewError("no portal host");
        m_view->loadUrl(m_adUrlRam);
    } catch (const plat::WebViewError&) {
        fail();
    }
}

void JishaDriver::_set(const plat::Rect& rect, bool preload)
{
    setFlg = 1;
    m_rect = rect;
    if (m_view) {
        m_view->detach();
        m_view->setViewport({});
    }
    if (preload && compFlg != 1)
        load();
}

void JishaDriver::_start()
{
    // Set before load, because onComplete attaches the view only when StartFlg is 1.
    StartFlg = 1;
    if (compFlg == 1) {
        attachOnRect();
        if (m_clip.complete)
            m_clip.complete();
        return;
    }
    load();
}

void JishaDriver::_stop()
{
    // compFlg is left alone, so an accepted page shows again at the next _start without a new
    // load.
    StartFlg = 0;
    if (!m_view)
        return;
    m_view->detach();
    m_view->setViewport({});
    m_view->stop();
}

void JishaDriver::onComplete()
{
    // The failed mark lasts until load clears it, so a page completing after an error stays
    // unseen.
    if (m_ignoreWhileFailed && ngFlg == 1) {
        m_view->detach();
        m_view->setViewport({});
        return;
    }
    if (!isAdTitle(m_view->title())) {
        fail();
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    if (StartFlg == 1) {
        attachOnRect();
        if (m_clip.complete)
            m_clip.complete();
    }
}

void JishaDriver::onLocationChanging(plat::LocationChange& change)
{
    AdLinkTap tap;
    tap.location = m_view->location();
    tap.newLocation = change.location;
    tap.adUrl = m_adUrl;
    tap.adUrlRam = m_adUrlRam;
    tap.accepted = compFlg == 1;
    // tap.exempt stays null, which makes decideAdLink use the host fragment instead of an exempt
    // list.
    tap.hostFragment = m_manager.adHostFragment();
    switch (decideAdLink(tap)) {
    case AdLinkAction::LoadInside: break;
    case AdLinkAction::OpenInBrowser:
        // Cancelling the change keeps the ad in the view while the link opens in the browser.
        change.preventDefault();
        m_manager.browser().open(change.location);
        break;
    case AdLinkAction::Drop: change.preventDefault(); break;
    }
}
