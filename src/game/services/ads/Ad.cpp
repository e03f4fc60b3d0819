#include "game/services/ads/Ad.h"

#include "platform/core/Error.h"
#include "platform/display/DisplayObject.h"

Ad::Ad(std::string adUrl, int width, int height, int reload_sec)
    : m_adUrl(std::move(adUrl)), m_rect{-1000, -1000, double(width), double(height)}, m_reloadSec(reload_sec)
{
    if (reload_sec < 30)
        throw plat::DeveloperError("AD ERROR:リロード秒数は30秒以上にしてください");
}

void Ad::_start(plat::DisplayObject* placeholder)
{
    if (placeholder) {
        plat::Point p = placeholder->localToGlobal({0, 0});
        m_rect = {p.x, p.y, placeholder->width(), placeholder->height()};
    }
    if (m_rect.x < -200 || m_rect.y < -200 || m_rect.width < 1 || m_rect.height < 1)
        return;
    StartFlg = 1;
    start_reload_flg = 1;
    if (!is_conmplete())
        _reload();
}

void Ad::_start_no_reload(plat::DisplayObject* placeholder)
{
    _start(placeholder);
    start_reload_flg = 0;
}

void Ad::_stop()
{
    StartFlg = 0;
    chudanFlg = 0;
}

// The frame's one-second timer runs from its first start on, so a started
// frame is the one that gets held hidden.
void Ad::_chudan()
{
    if (StartFlg == 1)
        chudanFlg = 1;
}

void Ad::_onActive() { chudanFlg = 0; }

void Ad::_reload_sec_over()
{
    if (ngFlg != 0)
        _reload();
}

// No web view yet: a load never completes, and without a portal host there is
// nothing to load at all.
void Ad::_reload()
{
    if (m_adUrl.empty()) {
        ngFlg = 1;
        compFlg = 0;
        return;
    }
    ngFlg = 0;
    compFlg = 0;
}
