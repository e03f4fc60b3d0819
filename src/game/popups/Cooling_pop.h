#pragma once
// The cooling notice of a location: when every field object there is cooling
// and nothing lies on the ground, a countdown to the first regrowth, a
// rectangle ad while the scene is free, and a button that dismisses the
// notice until something grows back. The whole screen takes touches while it
// shows.
//
// Art: an own timeline that stops on frame 18; _dialog (time_txt holding
// "HH", "MM" and "SS", the dismiss button x_btn_container.x_btn), _waku (the
// frame around the ad) and the ad guide rect_420.
#include "game/frame/Base_pop.h"
#include "game/frame/DummySprite.h"

#include <array>
#include <memory>
#include <string>

class TextReplace;

class Cooling_pop : public Base_pop {
public:
    static constexpr int OPEN_STOP_FRAME = 18;
    static constexpr int NEVER_SHOWN = -99999;

    Cooling_pop();
    ~Cooling_pop() override;

    /** Opens on the seconds until the first field object grows back. */
    void _start(int _nokori_sec);
    /** Shows that many seconds as full-width HH:MM:SS (nothing when unchanged). */
    void _reload(int seconds);
    /** Shows the ad once the notice has come in (when ads are live at that moment). */
    void ad_rectangle_start();
    /** Hides the ad shown by ad_rectangle_start. */
    void ad_rectangle_stop();
    void play_loop() override;
    void _stop() override;
    /** Removes the tap and the touch blocker and forgets the scene. */
    void _remove() override;

    /** The hours, minutes and seconds as the notice shows them, in full-width digits. */
    static std::array<std::string, 3> countdown(long long seconds);

    /** Set by the scene or the dismiss button; the next step closes the notice. */
    int closeSignalFlg = 0;
    /** 1 opening, 2 open, 3 closed. */
    int statsFlg = 0;
    int shownSeconds() const { return memento_nokori_sec; }
    bool adStepInForce() const { return rectFlg == 1; }

private:
    void onDismiss();

    int memento_nokori_sec = NEVER_SHOWN;
    int rectFlg = 0;
    plat::DisplayObject* m_xBtn;
    plat::DisplayObject* m_waku;
    plat::DisplayObject* m_rect;
    std::unique_ptr<TextReplace> timeRp;
    plat::Ref<DummySprite> m_blocker;
};
