/*
 * Shows a countdown that its owner feeds through _reload, with an ad the owner switches on and off
 * separately. statsFlg passes from 1 to 2 when the opening animation ends, and only then may the
 * ad start. Closing is asked for through closeSignalFlg and carried out by the next play_loop
 * step.
 */
#include "game/popups/Cooling_pop.h"

#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/TextReplace.h"
#include "game/frame/Utility.h"
#include "game/popups/PopupKit.h"
#include "game/scenes/LocationScene.h"
#include "game/services/ads/Ad.h"
#include "platform/text/TextField.h"

Cooling_pop::Cooling_pop()
    : m_xBtn(child("_dialog.x_btn_container.x_btn")),
      m_waku(child("_waku")),
      m_rect(child("rect_420")),
      timeRp(std::make_unique<TextReplace>(*child<plat::TextField>("_dialog.time_txt"))),
      m_blocker(DummySprite::create())
{
    addFrameScript(OPEN_STOP_FRAME, [this] { stop(); });
    // The whole screen takes touches while the notice shows; its button still takes its own.
    m_blocker->_start(this);
}

Cooling_pop::~Cooling_pop() = default;

// Splits the seconds into three parts and widens their digits: 3725 seconds are 1 hour, 2 minutes
// and 5 seconds.
std::array<std::string, 3> Cooling_pop::countdown(long long seconds)
{
    std::array<std::string, 3> hms = MyUtil::secToArray(seconds);
    for (std::string& s : hms)
        s = MyUtil::Han2Zen(s);
    return hms;
}

void Cooling_pop::_start(int _nokori_sec)
{
    to_start();
    popkit::tap(m_xBtn, [this] { onDismiss(); });
    statsFlg = 1;
    _reload(_nokori_sec);
    m_waku->setVisible(false);
    gotoAndPlay(2);
}

void Cooling_pop::_reload(int seconds)
{
    // The negative NEVER_SHOWN lets the first real value through. After _remove the filler is
    // gone, and a late call does nothing.
    if (seconds == memento_nokori_sec || !timeRp)
        return;
    memento_nokori_sec = seconds;
    auto hms = countdown(seconds);
    timeRp->replace({{"HH", hms[0]}, {"MM", hms[1]}, {"SS", hms[2]}});
}

void Cooling_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    if (statsFlg == 1 && popkit::atLastFrame(this))
        statsFlg = 2;
    if (closeSignalFlg == 1) {
        closeSignalFlg = 0;
        _stop();
    }
}

// Can be called repeatedly: it does nothing before the notice is open or once it has taken effect.
void Cooling_pop::ad_rectangle_start()
{
    if (statsFlg != 2 || rectFlg == 1)
        return;
    // Set even when no ads are live, so the ad state is asked only once until ad_rectangle_stop
    // clears the flag.
    rectFlg = 1;
    if (main && main->ad_rectan_420 && popkit::adsLive()) {
        main->ad_rectan_420->_start(m_rect);
        m_waku->setVisible(true);
    }
}

void Cooling_pop::ad_rectangle_stop()
{
    if (rectFlg != 1)
        return;
    rectFlg = 0;
    if (main && main->ad_rectan_420)
        main->ad_rectan_420->_stop();
    m_waku->setVisible(false);
}

void Cooling_pop::onDismiss()
{
    popkit::playSE(SoundMaster::SE_PUT_GLASS);
    closeSignalFlg = 1;
    // Only a LocationScene owner has this flag; with another owner the button just closes the
    // notice.
    if (auto* scene = dynamic_cast<LocationScene*>(myUser.get()))
        scene->cool_pop_denyFlg = 1; // not again until something grows back
}

void Cooling_pop::_stop()
{
    statsFlg = 3;
    popkit::untap(m_xBtn);
    // Returns at once if no ad step is in force, so closing before the ad began is fine.
    ad_rectangle_stop();
    to_stop();
}

void Cooling_pop::_remove()
{
    popkit::untap(m_xBtn);
    myUser.clear();
    m_blocker->_remove();
    timeRp.reset();
    Base_pop::_remove();
}
