#include "game/services/ads/AdManager.h"


AdManager::AdManager(plat::Container* main, std::string domain, int appID, std::string appPrefix, std::string vNo)
    : m_main(main), m_domain(std::move(domain)), m_appID(appID), m_appPrefix(std::move(appPrefix)), m_vNo(std::move(vNo))
{
}

std::string AdManager::pageUrl(const std::string& page, const std::string& query) const
{
    if (m_domain.empty())
        return {};
    const std::string& p = m_appPrefix;
    return "http://" + m_domain + "/ad/" + p + "/" + p + page + "?app_id=" + std::to_string(m_appID) + query +
           "&v_no=" + m_vNo;
}

Ad* AdManager::add(std::unique_ptr<Ad> ad)
{
    m_adArr.push_back(std::move(ad));
    return m_adArr.back().get();
}

// Sizes and query parameters as the portal's pages expect them.
Ad* AdManager::addFotter(int displayWidth, int displaynHeight)
{
    Ad* ad = add(std::make_unique<Ad>(pageUrl("_fotter.php", ""), displayWidth, 100, 60));
    ad->setRect({-(displayWidth - 640) / 2.0, 960 + (displaynHeight - 960) / 2.0 - 100, double(displayWidth), 100});
    ad->_reload_sec_over();
    return ad;
}

Ad* AdManager::addRectangle(int width)
{
    return add(std::make_unique<Ad>(pageUrl("_600_500.php", "&width=" + std::to_string(width)), width,
                                    500 * width / 600, 60));
}

Ad* AdManager::addIcon(int width, const std::string& bgcolor)
{
    return add(std::make_unique<Ad>(
        pageUrl("_icon.php", "&width=" + std::to_string(width) + "&bgcolor=" + bgcolor + "&icon_no=1"), width, width, 60));
}

Ad* AdManager::addInFeed(int all_width, int icon_width, const std::string& bgcolor, const std::string& textcolor)
{
    return add(std::make_unique<Ad>(pageUrl("_feed.php", "&icon_width=" + std::to_string(icon_width) +
                                                             "&all_width=" + std::to_string(all_width) +
                                                             "&bgcolor=" + bgcolor + "&textcolor=" + textcolor),
                                    all_width, icon_width, 60));
}

Ad* AdManager::addNativeWide(int width, const std::string& bgcolor, const std::string& textcolor)
{
    return add(std::make_unique<Ad>(pageUrl("_300_180.php", "&width=" + std::to_string(width) + "&bgcolor=" + bgcolor +
                                                                "&textcolor=" + textcolor),
                                    width, 90 * width / 150, 60));
}

void AdManager::useJishaZengamen(double alpha)
{
    m_zengamen = std::make_unique<JishaView>([this](int flag) {
        if (m_zengamenStop) m_zengamenStop(flag);
    });
    m_zengamen->set_alpha(alpha);
}

void AdManager::useJishaWall(plat::Ref<plat::DisplayObject> background, plat::Ref<plat::DisplayObject> closeButton,
                             plat::Ref<plat::DisplayObject> title)
{
    m_wall = std::make_unique<JishaView>([this](int flag) {
        if (m_wallStop) m_wallStop(flag);
    });
    m_wall->pictures = {std::move(background), std::move(closeButton), std::move(title)};
}

void AdManager::_start_jishaZengamen()
{
    if (!m_zengamen)
        return;
    ++zengamenCnt;
    m_zengamen->_start();
    _stop_interAdMC();
    _stop_jishaWall();
    _adChudanAll();
}

void AdManager::_stop_jishaZengamen()
{
    if (_is_disp_jishaZengamen())
        m_zengamen->call_stop(0);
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
    if (!m_hasInter || !m_inter._start())
        return false;
    _stop_jishaWall();
    _stop_jishaZengamen();
    return true;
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
    for (auto& ad : m_adArr)
        ad->_stop();
}
