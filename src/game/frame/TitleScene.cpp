/*
 * Listens for taps on the start button from _start until _remove, and drops its children in
 * _delete.
 */
#include "game/frame/TitleScene.h"

#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"

TitleScene::TitleScene() = default;

void TitleScene::_start()
{
    Main* m = Main::getInstance();
    if (!m)
        return;
    // The handler captures this; _remove unregisters it before the scene can go.
    m->myClickManager->addEventListener(child("start_btn"), [this](MyEvent&) { _start_btn(); });
}

void TitleScene::_start_btn()
{
    // Counted before the sound check, so a tap registers even when there is no sound master.
    ++m_startTaps;
    if (Main* m = Main::getInstance(); m && m->soundMaster)
        m->soundMaster->playSE(SoundMaster::SE_CLICK);
}

void TitleScene::_remove()
{
    if (Main* m = Main::getInstance())
        m->myClickManager->removeEventListenerAll(this);
}

void TitleScene::_delete() { removeChildren(); }
