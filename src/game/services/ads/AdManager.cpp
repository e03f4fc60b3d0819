/*
 * Owns the ad frames and the three overlays, builds their portal addresses and keeps the overlays
 * from showing together. The use methods prepare an overlay if its clip can be had, and the add
 * methods append frames to one list. Starting an overlay stops the other two; the full-screen ad
 * and the wall also hold all frames hidden, which _adActiveAll lifts. The first accepted page sets
 * checkOKFlg for good and releases the waiting listeners.
 */
#include "game/services/ads/AdManager.h"

#include "platform/core/Error.h"
#include "platform/device/WebView.h"
#include "platform/display/MovieClip.h"
#include "platform/net/Browser.h"

// The empty domain yields empty addresses, so frames added here never load, and the null main
// makes clipOf return no overlay art.
AdManager::AdManager() : AdManager(nullptr, "", 100, "omu", "1.2.0") {}

AdManager::AdManager(plat::Container* main, std::string domain, int appID, std::string appPrefix, std::string vNo,
                     AdEnvironment env)
    : m_main(main), m_domain(std::move(domain)), m_appID(appID), m_appPrefix(std::move(appPrefix)), m_vNo(std::move(vNo)),
      m_env(std::move(env))
{
    m_adNG = std::make_unique<AD_NG>(portalUrl("/api_v1/ad_ng_list.php"), m_env);
    // Made even when useInterAdMC is never called, so the interstitial's methods can be used
    // without a null check.
    m_inter = std::make_unique<InterAdMC>(*this);
}

// The views and frames go before the list and the interstitial's listeners they reach.
AdManager::~AdManager()
{
    m_adArr.clear();
    m_zengamen.reset();
    m_wall.reset();
    m_inter.reset();
}

std::string AdManager::portalUrl(const std::string& pathAndQuery) const
{
    // Empty rather than a bare path, because Ad takes an empty address as the sign to make no web
    // view.
    return m_domain.empty() ? std::string() : "http://" + m_domain + pathAndQuery;
}

std::string AdManager::pageUrl(const std::string& page, const std::string& query) const
{
    const std::string& p = m_appPrefix;
    // The query is spliced between two parameters, so it must be empty or begin with &: with id
    // 100 and version 1.2.0, &width=100 gives app_id=100&width=100&v_no=1.2.0.
    return portalUrl("/ad/" + p + "/" + p + page + "?app_id=" + std::to_string(m_appID) + query + "&v_no=" + m_vNo);
}

plat::Ref<plat::WebView> AdManager::makeWebView() const
{
    if (m_env.makeWebView)
        return m_env.makeWebView();
    return plat::HttpWebView::create(m_env.http);
}

plat::BrowserOpener& AdManager::browser() const { return m_env.browser ? *m_env.browser : plat::browser(); }

void AdManager::pageAccepted()
{
    if (checkOKFlg == 1)
        return;
    checkOKFlg = 1;
    // The flag is set and the list moved out before any listener runs, so a listener that calls
    // back into the manager finds the switch made and cannot disturb the loop.
    auto listeners = std::move(m_liveListeners);
    m_liveListeners.clear();
    for (auto& [fn, owner] : listeners)
        if (owner.alive())
            fn();
}

void AdManager::onAdsLive(std::function<void()> fn, plat::OwnerCheck owner)
{
    // A listener that comes after the first accepted page is dropped without a call, so the caller
    // must read sinsaCheck() itself.
    if (checkOKFlg == 1)
        return;
    m_liveListeners.emplace_back(std::move(fn), std::move(owner));
}

plat::Ref<plat::MovieClip> AdManager::clipOf(const char* symbol) const
{
    // Without a clip source or a main container the view is simply left out. A source that returns
    // null or something other than a clip is an error, since the cast below gives null for both.
    if (!m_env.createSymbol || !m_main)
        return nullptr;
    plat::Ref<plat::DisplayObject> o = m_env.createSymbol(symbol);
    auto* clip = dynamic_cast<plat::MovieClip*>(o.get());
    if (!clip)
        throw plat::DeveloperError(std::string("symbol '") + symbol + "': the ad view must be a clip");
    // Named by its symbol, so input scripts reach its buttons ("root.InterAdMC.close_btn").
    if (clip->name().empty())
        clip->setName(symbol);
    return plat::Ref<plat::MovieClip>(clip);
}

Ad* AdManager::add(std::unique_ptr<Ad> ad)
{
    // The list holds owning pointers and never shrinks before the destructor, so the returned
    // address stays valid as more frames are added.
    m_adArr.push_back(std::move(ad));
    return m_adArr.back().get();
}

// Sizes and query parameters as the portal's pages expect them.
Ad* AdManager::addFotter(int displayWidth, int displaynHeight)
{
    Ad* ad = add(std::make_unique<Ad>(*this, pageUrl("_fotter.php", ""), displayWidth, 100, reload_sec));
    // A display larger than the 640 x 960 stage spills evenly over its edges: for 768 x 1136, x is
    // -64 and y is 960 + 88 - 100 = 948.
    ad->setRect({-(displayWidth - 640) / 2.0, 960 + (displaynHeight - 960) / 2.0 - 100, double(displayWidth), 100});
    // A new frame counts as never loaded, so this requests the page now; the other add methods
    // leave the first load to later calls.
    ad->_reload_sec_over();
    return ad;
}

Ad* AdManager::addRectangle(int width)
{
    // Integer arithmetic, so the product comes first: a width of 420 gives 210000 / 600 = 350,
    // while 500 / 600 alone would be 0.
    return add(std::make_unique<Ad>(*this, pageUrl("_600_500.php", "&width=" + std::to_string(width)), width,
                                    500 * width / 600, reload_sec));
}

Ad* AdManager::addIcon(int width, const std::string& bgcolor)
{
    return add(std::make_unique<Ad>(
        *this, pageUrl("_icon.php", "&width=" + std::to_string(width) + "&bgcolor=" + bgcolor + "&icon_no=1"), width,
        width, reload_sec));
}

Ad* AdManager::addInFeed(int all_width, int icon_width, const std::string& bgcolor, const std::string& textcolor)
{
    return add(std::make_unique<Ad>(*this,
                                    pageUrl("_feed.php", "&icon_width=" + std::to_string(icon_width) +
                                                             "&all_width=" + std::to_string(all_width) +
                                                             "&bgcolor=" + bgcolor + "&textcolor=" + textcolor),
                                    all_width, icon_width, reload_sec));
}

Ad* AdManager::addNativeWide(int width, const std::string& bgcolor, const std::string& textcolor)
{
    return add(std::make_unique<Ad>(*this,
                                    pageUrl("_300_180.php", "&width=" + std::to_string(width) + "&bgcolor=" + bgcolor +
                                                                "&textcolor=" + textcolor),
                                    width, 90 * width / 150, reload_sec));
}

void AdManager::useJishaZengamen(double alpha)
{
    plat::Ref<plat::MovieClip> clip = clipOf("Zengamen");
    // m_zengamen then stays null, which the start, stop and display checks treat as no such ad.
    if (!clip)
        return;
    std::string url = portalUrl("/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(m_appID) + "&v_no=" + m_vNo);
    m_zengamen = std::make_unique<Zengamen>(*this, m_main, clip.get(), url);
    m_zengamen->set_alpha(alpha);
}

void AdManager::useJishaWall(plat::Ref<plat::DisplayObject> background, plat::Ref<plat::DisplayObject> closeButton,
                             plat::Ref<plat::DisplayObject> title)
{
    plat::Ref<plat::MovieClip> clip = clipOf("Appjisha");
    if (!clip)
        return;
    std::string url = portalUrl("/prof/index.php?app_id=" + std::to_string(m_appID) + "&v_no=" + m_vNo + "&width=620");
    m_wall = std::make_unique<Appjisha>(*this, m_main, clip.get(), url, std::move(background),
                                        std::move(closeButton), std::move(title));
}

void AdManager::useInterAdMC()
{
    plat::Ref<plat::MovieClip> clip = clipOf("InterAdMC");
    if (clip)
        m_inter->setUp(m_main, clip.get(), pageUrl("_600_500.php", ""));
}

void AdManager::_start_jishaZengamen()
{
    if (!m_zengamen)
        return;
    // Counts attempts, including those that open nothing.
    ++zengamenCnt;
    bool opened = m_zengamen->_start();
    _stop_interAdMC();
    _stop_jishaWall();
    // Frames are held after the other overlays are stopped, so the hold has the last word over
    // whatever those stops do to the frames.
    _adChudanAll();
    // A full-screen ad that failed for the run shows nothing: the frames must not stay hidden for it.
    if (!opened)
        m_zengamen->reportNothingShown();
}

void AdManager::_stop_jishaZengamen()
{
    // Guarded so that the other overlays' starts can call this freely without running a close for
    // an ad that is not up.
    if (_is_disp_jishaZengamen())
        m_zengamen->call_zengamen_stop(0);
}

void AdManager::_start_jishaWall()
{
    if (!m_wall)
        return;
    m_wall->_start();
    _stop_interAdMC();
    _stop_jishaZengamen();
    _adChudanAll();
}

void AdManager::_stop_jishaWall()
{
    if (_is_disp_jishaWall())
        m_wall->call_stop(0);
}

bool AdManager::_start_interAdMC()
{
    // A refused start leaves the other overlays as they are. No _adChudanAll follows a successful
    // one, since only frames with shurui 0 give way to the interstitial.
    if (!m_inter->_start())
        return false;
    _stop_jishaWall();
    _stop_jishaZengamen();
    return true;
}

void AdManager::_stop_interAdMC()
{
    if (_is_disp_interAdMC())
        m_inter->_stop();
}

void AdManager::_adChudanAll()
{
    for (auto& ad : m_adArr)
        ad->_chudan();
}

void AdManager::_adActiveAll()
{
    for (auto& ad : m_adArr)
        ad->_onActive();
}

void AdManager::_adStopAll()
{
    // Also clears each frame's hold mark, while the loaded pages are kept for a later _start.
    for (auto& ad : m_adArr)
        ad->_stop();
}
