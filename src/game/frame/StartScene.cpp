/*
 * Stops the background music on creation, then counts frames between _start and _remove to time
 * the move to the title.
 */
#include "game/frame/StartScene.h"

#include "game/frame/Main.h"
#include "game/frame/SceneController.h"
#include "game/frame/SoundMaster.h"

StartScene::StartScene()
{
    if (Main* m = Main::getInstance(); m && m->soundMaster)
        m->soundMaster->stopBGM();
}

void StartScene::_start()
{
    addEventListener(plat::EventType::ENTER_FRAME, this, &StartScene::play_loop);
}

void StartScene::play_loop(plat::Event&)
{
    Main* m = Main::getInstance();
    if (!m)
        return;
    // Testing for equality makes the request on one frame only; at 24 fps that is the 48th.
    if (++m_cnt == m->fps * 2)
        m->sceneController->toScene("TitleScene", false);
}

void StartScene::_remove()
{
    removeEventListener(plat::EventType::ENTER_FRAME, this, &StartScene::play_loop);
}
