#pragma once
// The maker's own full-screen ad: the game dimmed (mememe), a framed 480 x 400
// page (haikei holds the frame art and close_btn) and a loading indicator,
// over the library clip Zengamen. The page is preloaded unseen at start-up;
// an opening waits at most 3 seconds for it. It lives off screen at
// (-3000, -3000) as a child of the application object and reports to it
// through the manager's callbacks (ok, ng, stop).
#include "platform/core/Ref.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <string>

namespace plat {
class Container;
class DisplayObject;
class Timer;
} // namespace plat

class AdManager;
class JishaDriver;

class Zengamen {
public:
    Zengamen(AdManager& manager, plat::Container* main, plat::MovieClip* clip, const std::string& url);
    ~Zengamen();

    /** Opacity of the dimming layer. */
    void set_alpha(double a);
    /** Opens; false when it failed for the run and shows nothing. */
    bool _start();
    /** An opening that showed nothing reports it, so the ad frames come back. */
    void reportNothingShown();
    /** Closes (its button, or the manager) and reports the closing with the flag. */
    void call_zengamen_stop(int flag);
    /** Opened: its driver is started. */
    bool isStarted() const;

    /** 0 not shown yet, 2 its page was shown, 9 failed for the run. */
    int stat = 0;
    int timerFlg = 0;
    plat::MovieClip* clip() const { return m_clip.get(); }
    JishaDriver& adZengamen() const { return *m_driver; }

private:
    void _complete();
    void _error();
    void onTimeout();
    void offScreen();
    void disarm();

    AdManager& m_manager;
    plat::Container* m_main;
    plat::Ref<plat::MovieClip> m_clip;
    plat::MovieClip* m_haikei = nullptr;
    plat::DisplayObject* m_mememe = nullptr;
    plat::DisplayObject* m_loading = nullptr;
    std::unique_ptr<JishaDriver> m_driver;
    plat::Ref<plat::Timer> m_timer;
    uint64_t m_closeListener = 0;
};
