#pragma once
// One ad frame: a web page of the app-portal server shown over a placeholder.
//
// Stand-in until the ad frames are built: it knows its page address and size
// and keeps the started / held-hidden state the callers rely on, but loads
// nothing, so no page is ever accepted and the frame never shows.
#include "platform/core/Geometry.h"

#include <string>

namespace plat { class DisplayObject; }

class Ad {
public:
    /** adUrl: the page address without the random part (empty when no portal host is set). */
    Ad(std::string adUrl, int width, int height, int reload_sec);

    /** Starts the frame over the placeholder (its stage rectangle), or at its own rectangle. */
    void _start(plat::DisplayObject* placeholder = nullptr);
    void _start_no_reload(plat::DisplayObject* placeholder = nullptr);
    void _stop();
    /** Held hidden while the app is away or an overlay shows. */
    void _chudan();
    void _onActive();
    void _reload_sec_over();
    void _reload();
    /** A page is loaded and accepted. */
    bool is_conmplete() const { return ngFlg == 0 && compFlg == 1; }

    /** Sets the frame's rectangle in stage coordinates. */
    void setRect(const plat::Rect& r) { m_rect = r; }
    const plat::Rect& rect() const { return m_rect; }
    const std::string& adUrl() const { return m_adUrl; }
    int reloadSec() const { return m_reloadSec; }
    bool started() const { return StartFlg == 1; }
    /** On screen: started, accepted and not held hidden. */
    bool shown() const { return StartFlg == 1 && chudanFlg == 0 && is_conmplete(); }

    int timeStamp = 0;
    int shurui = 0;
    int chudanFlg = 0;
    int StartFlg = 0;

private:
    std::string m_adUrl;
    plat::Rect m_rect;
    int m_reloadSec;
    int ngFlg = 99;
    int compFlg = 0;
    int start_reload_flg = 0;
};
