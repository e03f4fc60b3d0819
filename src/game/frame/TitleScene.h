#pragma once
// Placeholder of the title scene: the game's name and a start button
// (start_btn) that plays the click sound. The title's own behaviour (the
// well, the maker's full-screen ad, the push registration, the reset) comes
// with its own issue.
#include "game/frame/IFScene.h"

class TitleScene : public SceneBase {
public:
    TitleScene();

    void _start() override;
    void _remove() override;
    void _delete() override;

    /** Taps on the start button so far. */
    int startTaps() const { return m_startTaps; }

private:
    void _start_btn();
    int m_startTaps = 0;
};
