#pragma once
// The title: the title movie with the start button (into the well) and, once a
// playthrough has begun, the reset button. Around them it orders the one-time
// prompts of a start: the maker's own full-screen ad, the registration for
// remote notifications (on iOS after a pre-permission pop-up) and the
// congratulation cards after a game clear.
#include "game/frame/IFScene.h"
#include "game/scenes/ScenePop.h"

class TitleScene : public SceneBase {
public:
    /** Stops the music and the movie; the reset button shows only once a delivery has been made. */
    TitleScene();

    void _start() override;
    void play_loop(plat::Event& e);
    void _remove() override;
    void _delete() override {}
    void _taiki() override;
    void _fukki() override;

    /** Close callback of the pre-permission pop-up: the one-time registration. */
    void close_push_pop();

    /** The pre-permission pop-up opens on the next free frame. */
    int willPushDialogFlg = 0;
    /** 1 while congratulation cards may still be due in this scene's life. */
    int while_clearedCheckFlg = 1;
    /** The reset button was tapped. */
    int reset_pushFlg = 0;

private:
    void addTaps();
    void applyResetRule();

    // Seams to pop-ups built elsewhere (SceneSeams.cpp).
    bool isPushPopOpen() const;
    bool openPushPop();
    bool openClearedCard(int card);
    bool openResetDialog();
    void removeOwnPops();

    plat::MovieClip* titleMovie;
    plat::DisplayObject* start_in;
    plat::DisplayObject* reset_btn;
    plat::WeakRef<plat::MovieClip> _push_pop;
    ScenePop cleared_pop;
    ScenePop reset_pop;
    bool m_loopAttached = false;
};
