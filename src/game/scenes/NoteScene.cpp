/*
 * Runs the notebook as a small per-frame state machine. The tap handlers only set flags; each
 * frame play_loop calls my_loop, which stops at the first step that needs the frame, in a fixed
 * order: full-screen ads, settings, the open section, a filed replay, then the back, book and
 * diary taps. Its result becomes busy, which blocks the following taps except the settings one,
 * and showFree turns it into button and ad visibility. _start and _fukki attach the listeners,
 * _remove and _taiki detach them.
 */
#include "game/scenes/NoteScene.h"

#include "game/data/KaikiMasta.h"
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SceneController.h"
#include "game/frame/SoundMaster.h"
#include "game/phenomena/Kaiki_pop.h"
#include "game/popups/Diary_pop.h"
#include "game/popups/Setting_pop.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"

using namespace plat;

NoteScene::NoteScene()
    : _bg(child<MovieClip>("_bg")),
      diary_btn(child("diary_btn")),
      kaiki_btn(child("kaiki_btn")),
      back_btn(child("back_btn")),
      setting_btn(child("setting_btn")),
      ad_feed(child("ad_feed")),
      feed_waku(child("ad_feed.feed_waku")),
      icon_80(child("icon_80")),
      icon_waku(child("icon_80.icon_waku")),
      diary_pop(child<Diary_pop>("diary_pop")),
      kaiki_pop(child<Kaiki_pop>("kaiki_pop"))
{
    // Closed until their buttons open them (the placement shows them).
    diary_pop->to_stop();
    kaiki_pop->to_stop();
    _bg->stop();
    _bg->setMouseEnabled(false);
    _bg->setMouseChildren(false);
    Main* m = Main::getInstance();
    // The two buttons shift by half the height difference in opposite directions: with differ 100,
    // back_btn gains 50 in y and setting_btn loses 50. Without Main or pro nothing moves.
    double differ = m && m->pro ? m->pro->displayDifferHeight : 0;
    back_btn->setY(back_btn->y() + differ / 2);
    setting_btn->setY(setting_btn->y() - differ / 2);
    isAndroid = m && m->isOS() != "iOS";
}

std::string NoteScene::sceneForPlace(int place)
{
    if (place >= 1 && place <= Pro::AREA_NUMS)
        return "LocationScene";
    if (place == PlaceCode::MAP)
        return "MapScene";
    // The well plays its own places and those of anywhere; a bag phenomenon waits there for the bag.
    // The phenomenon table admits no other place, so nothing else reaches a location.
    return "GameScene";
}

void NoteScene::attach()
{
    Main& m = *Main::getInstance();
    // The handlers capture this; detach takes them off before the scene can go.
    if (!m_frameListener)
        m_frameListener = addEventListener(EventType::ENTER_FRAME, [this](Event&) { play_loop(); });
    MyClickManager& taps = *m.myClickManager;
    auto click = [&m] { m.soundMaster->playSE("putglass"); };
    taps.addEventListener(back_btn, [this, click](MyEvent&) {
        if (busy) return;
        click();
        backBtnFlg = 1;
    });
    // This tap has no busy check, so the settings can be opened over the diary or the book.
    taps.addEventListener(setting_btn, [this, click](MyEvent&) {
        click();
        tapSettingFlg = 1;
    });
    taps.addEventListener(kaiki_btn, [this, click](MyEvent&) {
        if (busy) return;
        click();
        tapKaikiFlg = 1;
    });
    taps.addEventListener(diary_btn, [this, click](MyEvent&) {
        if (busy) return;
        click();
        tapDiaryFlg = 1;
    });
}

void NoteScene::detach()
{
    if (m_frameListener) {
        removeEventListener(m_frameListener);
        m_frameListener = 0;
    }
    if (Main* m = Main::getInstance())
        m->myClickManager->removeEventListenerAll(this);
}

void NoteScene::_start()
{
    Main& m = *Main::getInstance();
    m.soundMaster->playBGM("notebgm");
    attach();
    m.ad_fotter->_start();
    sinsaCheck = m.adManager->sinsaCheck();
    feed_waku->setVisible(sinsaCheck);
    icon_waku->setVisible(sinsaCheck && isAndroid);
}

// Called every frame; feedFlg and iconFlg make each ad start or stop only when the free state
// changes.
void NoteScene::showFree(bool free)
{
    Main& m = *Main::getInstance();
    if (free) {
        if (feedFlg == 0) {
            feedFlg = 1;
            if (sinsaCheck)
                m.ad_feed2->_start(ad_feed);
        }
        if (iconFlg == 0) {
            iconFlg = 1;
            if (sinsaCheck && isAndroid)
                m.ad_icon->_start(icon_80);
        }
    } else {
        if (feedFlg == 1) {
            feedFlg = 0;
            m.ad_feed2->_stop();
        }
        if (iconFlg == 1) {
            iconFlg = 0;
            m.ad_icon->_stop();
        }
    }
    int vis = free ? 1 : 0;
    // visFlg begins at -1, which equals neither 0 nor 1, so the first call sets the visibility
    // whatever the state.
    if (visFlg == vis)
        return;
    visFlg = vis;
    kaiki_btn->setVisible(free);
    diary_btn->setVisible(free);
    feed_waku->setVisible(free && sinsaCheck);
    icon_waku->setVisible(free && sinsaCheck && isAndroid);
}

void NoteScene::play_loop()
{
    busy = my_loop();
    showFree(!busy);
}

bool NoteScene::my_loop()
{
    Main& m = *Main::getInstance();
    if (m.adManager->_is_disp_interAdMC() || m.adManager->_is_disp_jishaZengamen())
        return true;
    if (setting) {
        setting->play_loop();
        if (setting->startFlg == 1)
            return true;
    }
    // Handled before the open sections, since this tap can arrive while one is open; that section
    // is then not stepped again until the settings close.
    if (tapSettingFlg == 1) {
        tapSettingFlg = 0;
        setting = dynamic_cast<Setting_pop*>(m._setting_btn());
        if (setting)
            setting->_start();
        return true;
    }
    if (diary_pop->startFlg == 1) {
        diary_pop->play_loop();
        // startFlg is read again because the step may have closed the pop-up; the rest of the
        // frame then goes on as if no diary were open.
        if (diary_pop->startFlg == 1) {
            // The button hides while the section is busy; the end of this method shows it again
            // once nothing is open.
            setting_btn->setVisible(!diary_pop->busy);
            return true;
        }
    }
    if (kaiki_pop->startFlg == 1) {
        kaiki_pop->play_loop();
        if (kaiki_pop->startFlg == 1) {
            setting_btn->setVisible(!kaiki_pop->busy);
            return true;
        }
    }
    // A filed replay request sends the player to its place, where it stays filed until played.
    if (int kaiki = m.savedata->regist_kaikiNo; kaiki != 0) {
        int place = m.pro->getKaikiMasta(kaiki).getHasseiAreaNo();
        std::string scene = sceneForPlace(place);
        // Set ahead of the scene change; the map and the well are chosen by name alone and leave
        // the number as it was.
        if (scene == "LocationScene")
            m.selectLocateNo = place;
        m.sceneController->toScene(scene);
        return true;
    }
    if (backBtnFlg == 1) {
        backBtnFlg = 0;
        if (!m.sceneController->getTaikiClass().empty())
            m.sceneController->toTaikiFukki();
        else
            m.sceneController->toScene("GameScene");
        return true;
    }
    if (tapKaikiFlg == 1) {
        tapKaikiFlg = 0;
        kaiki_pop->_start();
        _bg->gotoAndStop(2);
        return true;
    }
    if (tapDiaryFlg == 1) {
        tapDiaryFlg = 0;
        diary_pop->_start();
        _bg->gotoAndStop(2);
        return true;
    }
    if (_bg->currentFrame() != 1)
        _bg->gotoAndStop(1);
    if (!setting_btn->visible())
        setting_btn->setVisible(true);
    return false;
}

void NoteScene::_remove()
{
    // The listeners go first, so no later frame of this scene can start an ad again after
    // _adStopAll.
    detach();
    Main& m = *Main::getInstance();
    m.adManager->_adStopAll();
    m.soundMaster->stopBGM();
}

void NoteScene::_delete()
{
    // The settings pop-up is shared through Main, so its release goes through there; the two
    // sections are this scene's own children.
    if (Main* m = Main::getInstance())
        m->releaseSharedPops(this);
    diary_pop->_remove();
    kaiki_pop->_remove();
}

// Waiting only takes off the listeners: flags, ads and music are left as they are, and attach
// picks up from there.
void NoteScene::_taiki() { detach(); }
void NoteScene::_fukki() { attach(); }
