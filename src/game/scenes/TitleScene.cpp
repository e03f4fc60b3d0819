/*
 * Runs the title: _start plays the music and the opening movie and attaches the taps, then
 * play_loop decides each frame which pop-up has the turn. It goes from the push pop-up and
 * full-screen ads to the cleared card, the reset dialog and last the check for a new cleared card,
 * and stops at the first one that is open. The start tap changes scene at once, while the reset
 * tap only sets a flag that waits for its turn.
 */
#include "game/scenes/TitleScene.h"

#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SceneController.h"
#include "game/frame/SoundMaster.h"
#include "game/services/ads/AdManager.h"

namespace {
Main& app() { return *Main::getInstance(); }
} // namespace

TitleScene::TitleScene()
    : titleMovie(child<plat::MovieClip>("titleMovie"))
    , start_in(child("titleMovie.start_btn._in"))
    , reset_btn(child("titleMovie.reset_btn"))
    , _push_pop(findChild<plat::MovieClip>("_push_pop"))
    , cleared_pop(findChild<Base_pop>("cleared_pop"))
    , reset_pop(findChild<Base_pop>("reset_pop"))
{
    if (Main* m = Main::getInstance(); m && m->soundMaster)
        m->soundMaster->stopBGM();
    titleMovie->stop();
    // The movie is the title's opening: it holds on its last frame with both buttons shown.
    titleMovie->addFrameScript(titleMovie->totalFrames(), [m = titleMovie] { m->stop(); });
    child("titleMovie.blackMC")->setMouseEnabled(false);
    applyResetRule();
}

void TitleScene::applyResetRule()
{
    Main* m = Main::getInstance();
    // At story step 1 the button is hidden, from step 2 on it shows; without save data it stays
    // hidden.
    reset_btn->setVisible(m && m->savedata && m->savedata->story_step() > 1);
}

void TitleScene::addTaps()
{
    // addTaps runs on start and on each resume; the flag keeps the frame listener from being added
    // twice.
    if (!m_loopAttached) {
        addEventListener(plat::EventType::ENTER_FRAME, this, &TitleScene::play_loop);
        m_loopAttached = true;
    }
    MyClickManager& taps = *app().myClickManager;
    // The handlers capture this; _remove and _taiki unregister them before the scene can go.
    taps.addEventListener(start_in, [](MyEvent&) {
        app().soundMaster->playSE("putglass");
        app().sceneController->toScene("GameScene");
    });
    taps.addEventListener(reset_btn, [this](MyEvent&) {
        app().soundMaster->playSE("putglass");
        reset_pushFlg = 1;
    });
}

void TitleScene::_start()
{
    Main& m = app();
    m.soundMaster->playBGM("titlebgm");
    addTaps();
    if (m.isOS() == "iOS") {
        // Only iOS with pushFlg 0 asks first, and that dialog waits for play_loop; on other
        // systems push_display runs at once.
        if (m.so->getInt("pushFlg") == 0)
            willPushDialogFlg = 1;
    } else {
        m.sceneController->push_display();
    }
    if (m.adManager->zengamenCnt == 0)
        m.adManager->_start_jishaZengamen();
    titleMovie->gotoAndPlay(1);
}

void TitleScene::close_push_pop() { app().sceneController->push_display(); }

void TitleScene::play_loop(plat::Event&)
{
    Main& m = app();
    if (isPushPopOpen() || m.adManager->_is_disp_interAdMC() || m.adManager->_is_disp_jishaZengamen())
        return;
    if (willPushDialogFlg == 1) {
        willPushDialogFlg = 0;
        // Without the pop-up the registration it leads to still happens.
        if (!openPushPop())
            close_push_pop();
        return;
    }
    if (cleared_pop.step() == ScenePop::Step::Open)
        return;
    switch (reset_pop.step()) {
    case ScenePop::Step::Open:
        return;
    case ScenePop::Step::Ended:
        // The reset may have changed the story step, so the button's visibility is worked out
        // again.
        applyResetRule();
        break;
    case ScenePop::Step::Closed:
        break;
    }
    if (reset_pushFlg == 1) {
        reset_pushFlg = 0;
        reset_pop.opened(openResetDialog());
        return;
    }
    if (while_clearedCheckFlg == 1) {
        int shown = m.savedata->getMementoClearedPopFlg();
        int clears = m.savedata->getGameClearCnt();
        // No card above 2 is opened: shown 0 with 3 clears opens card 1, shown 2 opens none. While
        // a card is open the flag stays 1, so the check runs again after it closes.
        if (shown < 2 && shown < clears) {
            if (openClearedCard(shown + 1)) {
                cleared_pop.opened(true);
                return;
            }
            // No card to show: the cards are not looked for again in this scene's life.
        }
        while_clearedCheckFlg = 0;
    }
}

void TitleScene::_remove()
{
    Main& m = app();
    removeEventListener(plat::EventType::ENTER_FRAME, this, &TitleScene::play_loop);
    m_loopAttached = false;
    m.myClickManager->removeEventListenerAll(this);
    m.adManager->_adStopAll();
    m.soundMaster->stopBGM();
    removeOwnPops();
}

void TitleScene::_taiki()
{
    removeEventListener(plat::EventType::ENTER_FRAME, this, &TitleScene::play_loop);
    // Cleared together with the listener, or addTaps would skip it on resume and play_loop would
    // no longer run.
    m_loopAttached = false;
    app().myClickManager->removeEventListenerAll(this);
}

void TitleScene::_fukki() { addTaps(); }
