#pragma once
// The chapter card of the well: after a delivery it waits behind the order's
// story, then shows the number and title of the chapter just finished with a
// rectangle ad. After an ending it is the game-clear card (the ending's title
// and the end mark), which stays on screen after its close while the well
// counts the clear and goes back to the title.
#include "game/frame/Base_pop.h"
#include "game/frame/TextReplace.h"

#include <memory>
#include <string>

namespace plat {
class TextField;
}

class Break_pop : public Base_pop {
public:
    /** Set after an ending's title (with an ideographic space before it). */
    static constexpr const char* END_MARK = "\u3000～完～";
    static constexpr double TITLE_Y_WITHOUT_ADS = -50;

    Break_pop();
    ~Break_pop() override;

    /** The card of the chapter just finished (the story step has already moved on). */
    void _start();
    /** The game-clear card with the ending's title. */
    void _start_by_GameCleared(const std::string& endingTitle);
    void play_loop() override;
    void _remove() override;
    void _stop() override;

    /** 1 once the card closed; the well resets it. */
    int endFlg = 0;
    /** 1 for the game-clear card; the well resets it after acting on it. */
    int specialFlg = 0;

    int state() const { return statsFlg; }
    plat::TextField* titleField() const { return title_txt; }

private:
    void layoutCheck();
    void onClose();

    plat::MovieClip* _dialog;
    plat::DisplayObject* titleMC;
    plat::TextField* title_txt;
    plat::DisplayObject* rect_510;
    plat::DisplayObject* _waku;
    plat::DisplayObject* close_btn;
    std::unique_ptr<TextReplace> m_title;
    double m_titleHomeY = 0;
    int statsFlg = 0;
    int clickFlg = 0;
    bool sinsaCheck = false;
    int ad_startFlg = 0;
};
