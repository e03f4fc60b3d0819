/*
 * Shows a full-screen ad page over a library clip, with stat deciding what each opening does. The
 * constructor starts the preload through the driver, whose two reports land in _complete and
 * _error. _start refuses once stat is 9, reopens directly when it is 2, and otherwise shows the
 * loading indicator and arms a timer that ends in onTimeout. Outcomes go to the manager as ok, ng
 * or stop.
 */
#include "game/services/ads/Zengamen.h"

#include "game/services/ads/AdManager.h"
#include "game/services/ads/JishaDriver.h"
#include "platform/display/Container.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"
#include "platform/timer/Timer.h"

Zengamen::Zengamen(AdManager& manager, plat::Container* main, plat::MovieClip* clip, const std::string& url)
    : m_manager(manager), m_main(main), m_clip(clip)
{
    // The driver's reports and the close button capture this; the destructor silences them.
    m_driver = std::make_unique<JishaDriver>(manager, url, JishaDriver::Clip{[this] { _complete(); }, [this] { _error(); }}, true);
    m_haikei = m_clip->child<plat::MovieClip>("haikei");
    m_mememe = m_clip->child("mememe");
    m_loading = m_clip->child("loading");
    m_haikei->gotoAndStop(1);
    // A plain press, not the tap layer: no sound, no darkening.
    m_closeListener = m_clip->child("haikei.close_btn")->addEventListener(plat::EventType::MOUSE_DOWN, [this](plat::Event&) {
        call_zengamen_stop(0);
    });
    m_haikei->setVisible(false);
    m_loading->setVisible(false);
    m_clip->setPosition(-3000, -3000);
    if (m_main)
        m_main->addChild(m_clip);
    m_driver->_set({80, 283, 480, 400}, true);
}

// The clip is reference-counted and may outlive this object on the display list of main, so the
// close handler, which captures this and uses the driver, has to come off before the driver is
// destroyed.
Zengamen::~Zengamen()
{
    disarm();
    if (auto* b = m_clip->findByPath("haikei.close_btn"))
        b->removeEventListener(m_closeListener);
    m_driver.reset();
}

bool Zengamen::isStarted() const { return m_driver->StartFlg == 1; }

void Zengamen::set_alpha(double a) { m_mememe->setAlpha(a); }

void Zengamen::offScreen() { m_clip->setPosition(-3000, -3000); }

// The tick handler captures this, so it is cleared as well as stopped before the reference is
// dropped. Calling this with no timer only zeroes timerFlg.
void Zengamen::disarm()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->onTick({});
        m_timer = nullptr;
    }
    timerFlg = 0;
}

bool Zengamen::_start()
{
    m_haikei->setVisible(false);
    if (m_main && m_clip->parent() == m_main)
        m_main->raiseChild(m_clip.get());
    if (stat == 2) {
        m_clip->setPosition(0, 0);
        m_driver->_start();
        return true;
    }
    if (stat == 9)
        return false;
    m_clip->setPosition(0, 0);
    m_loading->setVisible(true);
    m_driver->_start(); // a page accepted unseen completes at once
    // Read only after the driver call, because _complete or _error may have run inside it. With
    // stat at 2 or 9 there is nothing left to wait for and no timer is made.
    if (stat == 0) {
        disarm();
        m_timer = plat::Timer::create(3000, 1, m_manager.timers());
        m_timer->onTick([this] { onTimeout(); });
        m_timer->start();
        timerFlg = 1;
    }
    return true;
}

void Zengamen::reportNothingShown() { m_manager.call_zengamen_ng(); }

void Zengamen::_complete()
{
    m_haikei->setVisible(true);
    disarm();
    m_loading->setVisible(false);
    stat = 2;
    m_clip->setPosition(0, 0);
    m_manager.call_zengamen_ok();
}

void Zengamen::_error()
{
    stat = 9;
    disarm();
    offScreen();
    m_driver->_stop();
    m_manager.call_zengamen_ng();
}

// Unlike _error, this leaves stat at 0, so a slow page ends just this opening and the next _start
// waits another 3 seconds.
void Zengamen::onTimeout()
{
    if (stat == 2 || stat == 9)
        return;
    disarm();
    offScreen();
    m_driver->_stop();
    m_manager.call_zengamen_ng();
}

void Zengamen::call_zengamen_stop(int flag)
{
    disarm();
    offScreen();
    m_driver->_stop();
    m_manager.call_zengamen_stop(flag);
}
