#pragma once
// The first scene: the start screen, shown for two seconds before the title.
#include "game/frame/IFScene.h"

class StartScene : public SceneBase {
public:
    /** Stops the music. */
    StartScene();

    void _start() override;
    /** Counts frames; at fps x 2 it asks for the title once (a change that shows no interstitial). */
    void play_loop(plat::Event& e);
    void _remove() override;
    void _delete() override {}

    int frameCount() const { return m_cnt; }

private:
    int m_cnt = 0;
};
