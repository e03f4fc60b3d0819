/*
 * Runs the well scene as one frame loop over a stack of pop-ups. Most tap handlers only raise a
 * flag; my_loop then steps the open pop-ups in a fixed order and looks at the flags once nothing
 * above them holds the frame. Its result becomes busy, which gates the handlers, the phenomena and
 * the wide ad. Pop-ups that end ask checkAutoPops for the next one, and the well's music resumes
 * when none follows. _start and _fukki attach the loop and the taps through addTaps; _remove and
 * _taiki detach both.
 */
#include "game/scenes/GameScene.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SceneController.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/Utility.h"
#include "game/popups/TalkBox_pop.h"
#include "game/scenes/MustItemList.h"
#include "game/scenes/OrderListContainer.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"
#include "platform/core/Error.h"

namespace {

// These helpers dereference Main without a test, so they need a live Main. The constructor tests
// for it before it calls anything that uses them.
Main& app() { return *Main::getInstance(); }
Savedata& save() { return *app().savedata; }
Pro& pro() { return *app().pro; }
SoundMaster& sound() { return *app().soundMaster; }

// The well's place in the phenomenon table.
constexpr int WELL_PLACE = 98;

} // namespace

GameScene::GameScene()
    : _animation(child<plat::MovieClip>("_animation"))
    , _bg(child("_bg"))
    , fukidashiMC(child<plat::MovieClip>("fukidashiMC"))
    , omu_tap_area(child("omu_tap_area"))
    , kanbanMC(child<plat::MovieClip>("kanbanMC"))
    , kanban_moji(child("kanbanMC._moji"))
    , wide_icon(child("wide_icon"))
    , fadeoutMC(child("fadeoutMC"))
    , listMC(child<MustItemList>("listMC"))
    , map_btn(child("map_btn"))
    , note_btn(child("note_btn"))
    , bag_btn(child("bag_btn"))
    , setting_btn(child("setting_btn"))
    , jisha_btn(child("jisha_btn"))
    , talk_box_pop(child<TalkBox_pop>("talk_box_pop"))
    , talkBoxPop(talk_box_pop)
    , talk_pop(findChild<Base_pop>("talk_pop"))
    , story_pop(findChild<Base_pop>("story_pop"))
    , order_story_pop(findChild<Base_pop>("order_story_pop"))
    , break_pop(findChild<Base_pop>("break_pop"))
    , unlock_pop(findChild<Base_pop>("unlock_pop"))
{
    fadeoutMC->setAlpha(0);
    fadeoutMC->setVisible(false);
    if (auto* c = dynamic_cast<plat::Container*>(fadeoutMC))
        c->setMouseChildren(false);
    kanbanMC->setMouseEnabled(false);
    kanbanMC->setMouseChildren(false);
    // Stays hidden until stepWideAd finds that no ad may be shown in its place.
    kanban_moji->setVisible(false);
    // Without a Main the scene keeps its laid-out positions and an unfilled material list.
    Main* m = Main::getInstance();
    if (!m)
        return;
    m->soundMaster->stopBGM();
    // The upper controls move up and the lower ones down by half the extra height each: a
    // difference of 100 shifts each group by 50.
    double half = m->pro->displayDifferHeight / 2;
    for (plat::DisplayObject* up : {jisha_btn, note_btn, setting_btn, static_cast<plat::DisplayObject*>(listMC)})
        up->setY(up->y() - half);
    for (plat::DisplayObject* down : {bag_btn, map_btn})
        down->setY(down->y() + half);
    reloadList();
}

void GameScene::reloadList() { pro().reload_listMC(*listMC); }

void GameScene::trace(const std::string& what, bool shown)
{
    m_popTrace.push_back(shown ? what : what + " (skipped)");
    if (!shown)
        plat::trace("GameScene: " + what + " skipped: its pop-up is not part of the game yet");
}

// --- start and taps ----------------------------------------------------------------

void GameScene::_start()
{
    Main& m = app();
    sound().playSE("water_loop");
    sound().playBGM("wellbgm");
    seBgmStopFlg = 0;
    m.ad_fotter->_start();
    addTaps();
    checkAutoPops();
    takeExceptPlayer();
    save().checkTapFlg(); // touches made before the well do not count
    // stepExceptPlayer comes first and so runs at every start; a busy player puts the review off.
    // Step 4 is the first at which it can be offered.
    if (!stepExceptPlayer() && m.adManager->sinsaCheck() && save().willReviewYudo() && save().story_step() > 3)
        reviewPop.opened(offerReview());
}

void GameScene::addTaps()
{
    // Both _start and _fukki come through here; the flag keeps the loop from being attached twice,
    // which would step every pop-up twice a frame.
    if (!m_loopAttached) {
        addEventListener(plat::EventType::ENTER_FRAME, this, &GameScene::play_loop);
        m_loopAttached = true;
    }
    MyClickManager& taps = *app().myClickManager;
    // The handlers capture this; _remove and _taiki unregister them before the scene can go.
    auto rolled = [this] { return busy || pro().checkIntercept(); };
    // While the scene is busy the tap is dropped before checkIntercept is asked. A tap that
    // checkIntercept takes sets no flag here; play_loop picks it up through interceptFlg.
    auto talk = [this, rolled](MyEvent&) {
        if (rolled())
            return;
        sound().playSE("putglass");
        tapFukidashiFlg = 1;
    };
    taps.addEventListener(fukidashiMC, talk);
    taps.addEventListener(omu_tap_area, talk);
    taps.setDownMeido(omu_tap_area, 0);
    taps.addEventListener(map_btn, [this, rolled](MyEvent&) {
        if (rolled())
            return;
        sound().playSE("putglass");
        tapMapBtnFlg = 1;
    });
    // The scene is looked up before the roll, so a notebook that cannot be opened never costs an
    // intercept check.
    taps.addEventListener(note_btn, [this, rolled](MyEvent&) {
        if (!app().sceneController->canBuild("NoteScene")) {
            plat::trace("★ERROR:GameScene: NoteScene is not part of the game yet; the notebook cannot be opened");
            return;
        }
        if (rolled())
            return;
        sound().playSE("putglass");
        tapNoteFlg = 1;
    });
    taps.addEventListener(bag_btn, [this, rolled](MyEvent&) {
        if (rolled())
            return;
        sound().playSE("open_bag");
        tapBagBtnFlg = 1;
    });
    // Settings, like jisha_btn below, test only busy: these taps cannot be swallowed by a
    // phenomenon.
    taps.addEventListener(setting_btn, [this](MyEvent&) {
        if (busy)
            return;
        sound().playSE("putglass");
        tapSettingFlg = 1;
    });
    taps.addEventListener(jisha_btn, [this](MyEvent&) {
        if (busy)
            return;
        sound().playSE("putglass");
        app()._jisha_btn();
    });
    // Not gated by busy, but play_loop clears the flag every frame, so a touch made during a busy
    // frame is lost rather than saved up.
    taps.addEventListener(_bg, [this](MyEvent&) { dispTouchFlg = 1; });
    taps.setDownMeido(_bg, 0);
    for (int i = 1; i <= MustItemList::SLOTS; ++i) {
        OrderListContainer* slot = listMC->slot(i);
        slot->setMouseChildren(false);
        taps.addEventListener(slot, [this](MyEvent& e) {
            int key = app().myClickManager->getKey(e);
            const OrderData* order = pro().getOrder(save().orderNo());
            // An empty slot shows no material and has nothing to tell.
            if (!order || order->getSozaiIndex(key) <= 0)
                return;
            sound().playSE("putglass");
            tapListFlg = key;
        });
        // Keys start at 1 because tapListFlg uses 0 for "no tap".
        taps.setKey(slot, i);
    }
}

// --- the per-frame loop ---------------------------------------------------------------

void GameScene::play_loop(plat::Event&)
{
    Savedata& sd = save();
    busy = my_loop();
    if (!busy && sd.regist_kaikiNo != 0) {
        int place = pro().getKaikiMasta(sd.regist_kaikiNo).getHasseiAreaNo();
        // The place is looked at first so that requests of other places eat no touch.
        if ((place == 0 || place == WELL_PLACE) && sd.checkTapFlg() && callExcept(sd.regist_kaikiNo)) {
            // Cleared only after a successful start. If callExcept answers false the number stays
            // registered and a later touch tries again.
            sd.regist_kaikiNo = 0;
            busy = true;
        }
    }
    // A number still registered, even one for another place, holds back the random roll.
    if (!busy && sd.regist_kaikiNo == 0) {
        if (dispTouchFlg == 1)
            pro().checkIntercept();
        if (pro().interceptFlg == 1)
            playRoll();
    }
    if (!busy)
        busy = stepUnseenResult();
    // Both flags last one frame at most, whether or not they were used.
    pro().interceptFlg = 0;
    dispTouchFlg = 0;
    // Comes after every step that can raise busy, so the ad stops in the same frame a phenomenon
    // starts.
    stepWideAd(busy);
    if (!fukidashiMC->visible()) {
        fukidashiMC->setVisible(true);
        fukidashiMC->play();
    }
}

void GameScene::playRoll()
{
    // Taking the last entry of the shuffled list is the random draw: {3, 7, 9} shuffled to {9, 3,
    // 7} starts 7. With no candidates, or a failed start, the frame stays idle.
    std::vector<int> candidates = Utility::shuffle(pro().getKaikiHasseiArray(WELL_PLACE));
    if (!candidates.empty() && callExcept(candidates.back()))
        busy = true;
}

// Looks for the lowest phenomenon whose log is 1 and shows only its result card. A successful
// start leaves the search open, so the next idle frame looks again: with 2 and 5 both at 1, 5 gets
// its turn once the log of 2 has changed.
bool GameScene::stepUnseenResult()
{
    if (m_unseenSearchDone)
        return false;
    for (int k = 1; k <= pro().KAIKI_NUMS; ++k) {
        if (save().getKaikiLog(k) != 1)
            continue;
        if (callExcept(k, true))
            return true;
        break; // no player to show it: the search ends as an empty one does
    }
    m_unseenSearchDone = true;
    return false;
}

void GameScene::stepWideAd(bool isBusy)
{
    Main& m = app();
    if (isBusy) {
        if (wideFlg == 1) {
            wideFlg = 0;
            m.ad_wide->_stop();
        }
        return;
    }
    if (wideFlg == 1)
        return;
    // Set for the sign text as well as for the ad, so the choice is made once per idle stretch
    // instead of restarting the ad every frame.
    wideFlg = 1;
    if (m.adManager->sinsaCheck()) {
        m.ad_wide->_start(wide_icon);
        kanban_moji->setVisible(false);
    } else {
        kanban_moji->setVisible(true);
    }
}

void GameScene::resumeSound()
{
    // With the flag back at 0, _fukki may restart the sound again after a suspension.
    seBgmStopFlg = 0;
    sound().playBGM("wellbgm");
    sound().playSE("water_loop");
}

// Returns true while something holds the scene. Each early return also freezes everything below it
// for that frame, so the order of the blocks is their priority, and moving one changes what can
// run beneath what.
bool GameScene::my_loop()
{
    using S = ScenePop::Step;
    Main& m = app();
    Savedata& sd = save();
    if (m.adManager->_is_disp_interAdMC() || m.adManager->_is_disp_jishaZengamen())
        return true;
    if (reviewPop.step() == S::Open)
        return true;
    if (stepExceptPlayer())
        return true;
    if (settingPop.step() == S::Open)
        return true;
    // Asked before the bag is stepped. The frame counts as busy even if the phenomenon does not
    // start.
    if (takeBagPhenomenon()) {
        callExcept(4);
        return true;
    }
    if (bagPop.step() == S::Open)
        return true;

    switch (unlock_pop.step()) {
    case S::Open:
        return true;
    case S::Ended:
        // The next automatic pop-up has precedence over the music: sound stopped for a pop-up
        // comes back only when nothing else opens. The other pop-ups below follow the same
        // pattern.
        if (checkAutoPops())
            return true;
        if (seBgmStopFlg == 1)
            resumeSound();
        break;
    case S::Closed:
        break;
    }
    if (orderDetailPop.step() == S::Open)
        return true;

    // The fade back counts m_fadeStep down from 12, giving 11/12 on its first frame and 0 on its
    // last. It stands above the talk box's step, so the box, already started, does not move until
    // the black is gone.
    if (fadeoutFlg == 3) {
        fadeoutMC->setAlpha(static_cast<double>(--m_fadeStep) / FADE_BACK_FRAMES);
        if (m_fadeStep <= 0) {
            fadeoutFlg = 0;
            fadeoutMC->setAlpha(0);
            fadeoutMC->setVisible(false);
        }
        return true;
    }

    switch (talk_pop.step()) {
    case S::Open:
        return true;
    case S::Ended:
        if (memento_talkFileNo == 1) {
            if (talk_pop.wasShown()) {
                // Stored before checkAutoPops picks the next pop-up from the saved state.
                sd.setFirstTalkFlg(1);
                sd._save("GameScene::最初の会話を見た");
            } else {
                m_firstTalkSkipped = true; // not had: asked again by the next well
            }
        }
        if (checkAutoPops())
            return true;
        break;
    case S::Closed:
        break;
    }

    if (talkBoxPop.step() == S::Open)
        return true;
    if (talk_box_pop->endFlg == 1) {
        talk_box_pop->endFlg = 0;
        reloadList();
    }
    // Reached only when the talk box is not open. The pattern is reset right after it is read;
    // otherwise the delivery would run again on the next frame.
    if (talk_box_pop->myPattern == 2 || talk_box_pop->myPattern == 4)
        runDelivery();
    talk_box_pop->myPattern = 0;

    // fadeoutFlg goes from 1 (darkening) to 2 (black) to 3 (fading back). Alpha rises by 1/15 a
    // frame; on the 15th it is 1, and the same frame opens the talk box behind the black and hands
    // over to the fade back above.
    if (tapFukidashiFlg == 2) {
        if (fadeoutFlg == 1) {
            fadeoutMC->setVisible(true);
            fadeoutMC->setAlpha(static_cast<double>(++m_fadeStep) / FADE_OUT_FRAMES);
            if (m_fadeStep >= FADE_OUT_FRAMES)
                fadeoutFlg = 2;
        }
        if (fadeoutFlg == 2) {
            tapFukidashiFlg = 0;
            fadeoutFlg = 3;
            m_fadeStep = FADE_BACK_FRAMES;
            talk_box_pop->_start();
            talkBoxPop.opened(true);
        }
        return true;
    }

    switch (order_story_pop.step()) {
    case S::Open:
        return true;
    case S::Ended:
        // Below the limit this neither opens another pop-up nor restarts the music; a card in
        // break_pop does both when it ends. The frame is busy in either case.
        if (sd.story_step() >= pro().HISTORY_LIMIT) {
            if (checkAutoPops())
                return true;
            if (seBgmStopFlg == 1)
                resumeSound();
        }
        return true;
    case S::Closed:
        break;
    }

    switch (story_pop.step()) {
    case S::Open:
        return true;
    case S::Ended:
        if (checkAutoPops())
            return true;
        if (seBgmStopFlg == 1)
            resumeSound();
        break;
    case S::Closed:
        break;
    }

    switch (break_pop.step()) {
    case S::Open:
        return true;
    case S::Ended:
        // break_pop serves more than one card; this flag marks the game-clear card, whose end
        // leaves the scene instead of going on to the next pop-up.
        if (m_clearCardOpen) {
            m_clearCardOpen = false;
            // The count and the reset go into a single save, made before the change to the title.
            sd.addGameClearCnt();
            sd.toHistoryReset();
            sd._save("GameScene::ゲームクリア");
            m.sceneController->toScene("TitleScene");
            return true;
        }
        if (checkAutoPops())
            return true;
        if (seBgmStopFlg == 1)
            resumeSound();
        break;
    case S::Closed:
        break;
    }

    // One request is served per frame, in this order; other flags keep their value for a later
    // pass.
    if (tapMapBtnFlg == 1) {
        tapMapBtnFlg = 0;
        m.sceneController->toScene("MapScene");
        return true;
    }
    if (tapBagBtnFlg == 1) {
        tapBagBtnFlg = 0;
        bagPop.opened(openBag());
        return true;
    }
    if (tapFukidashiFlg == 1) {
        // The tap only starts the fade; value 2 sends the following frames to the darkening step
        // above.
        tapFukidashiFlg = 2;
        fadeoutFlg = 1;
        m_fadeStep = 0;
        return true;
    }
    if (tapSettingFlg == 1) {
        tapSettingFlg = 0;
        settingPop.opened(openSettings());
        return true;
    }
    if (tapNoteFlg == 1) {
        tapNoteFlg = 0;
        m.sceneController->toScene("NoteScene");
        return true;
    }
    if (tapListFlg != 0) {
        int slot = tapListFlg;
        tapListFlg = 0;
        // A tap taken while the well was busy may have outlived its order or its material.
        const OrderData* order = pro().getOrder(sd.orderNo());
        if (!order || order->getSozaiIndex(slot) <= 0)
            return false;
        bool shown = openOrderDetail(sd.orderNo(), slot);
        orderDetailPop.opened(shown);
        trace("detail " + std::to_string(sd.orderNo()) + ":" + std::to_string(slot), shown);
        // Busy for this frame even when the detail could not be shown.
        return true;
    }
    return false;
}

// --- lifecycle ------------------------------------------------------------------------

void GameScene::_remove()
{
    Main& m = app();
    removeEventListener(plat::EventType::ENTER_FRAME, this, &GameScene::play_loop);
    m_loopAttached = false;
    m.myClickManager->removeEventListenerAll(this);
    m.adManager->_adStopAll();
    sound().stopBGM();
    sound().stopSE("water_loop");
}

void GameScene::_delete()
{
    if (auto* watermill = _animation->findChild<plat::MovieClip>("watermill"))
        watermill->stop();
    talk_box_pop->_remove();
    releaseOwnPops();
    app().releaseSharedPops(this);
    listMC->_remove();
}

// Leaves the music and seBgmStopFlg alone; _fukki relies on that flag to decide about the sound.
void GameScene::_taiki()
{
    removeEventListener(plat::EventType::ENTER_FRAME, this, &GameScene::play_loop);
    m_loopAttached = false;
    app().myClickManager->removeEventListenerAll(this);
    sound().stopSEAll();
}

void GameScene::_fukki()
{
    // When the flag is 1 the well's sound was stopped on purpose, and resumeSound brings it back
    // after the pop-ups.
    if (seBgmStopFlg == 0) {
        sound().playBGM("wellbgm");
        sound().playSE("water_loop");
    }
    addTaps();
}

void GameScene::_chudan() { passExceptPlayer(true); }
void GameScene::_active() { passExceptPlayer(false); }
