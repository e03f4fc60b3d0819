/*
 * Runs each scene change as one sequence behind a curtain clip. A request tells the leaving scene
 * to shut down or wait, records the next class or scene, and restarts the curtain. A frame
 * listener then swaps the scenes once the curtain has closed, measures the frame rate, lets any
 * interstitial go first, and finally opens the curtain and starts the scene. Requests may overlap:
 * scenes displaced before a swap are queued, so the next swap deletes them all. Suspend, resume
 * and exit reach a scene only after it has been started.
 */
#include "game/frame/SceneController.h"

#include "game/services/ads/AdManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/store/PersistentStore.h"

#include <algorithm>

using namespace plat;

SceneController::SceneController(Container* main, AdManager* adManager, Ref<MovieClip> curtain)
    : m_main(main), m_ad(adManager), loading(std::move(curtain))
{
    // The scripts capture a raw pointer because the clip itself holds them; a Ref in there would
    // keep the clip alive through its own scripts.
    MovieClip* c = loading.get();
    c->addFrameScript(1, [c] {
        c->stop();
        c->setVisible(false);
        c->setX(-3000);
    });
    c->addFrameScript(2, [c] {
        c->setVisible(true);
        c->setPosition(320, 480);
    });
    // The last step of the opening takes the curtain off the display; startChange adds it again
    // for the next change. A clip shorter than 18 frames does this on its final frame.
    c->addFrameScript(c->totalFrames() >= 18 ? 18 : c->totalFrames(), [c] {
        c->stop();
        c->removeFromParent();
    });
    c->stop();
    c->setVisible(false);
    c->setX(-3000);
}

// The frame listener captures this; it is removed here, and the controller
// lives as long as the application object.
SceneController::~SceneController()
{
    if (m_frameListener)
        loading->removeEventListener(m_frameListener);
}

// Registering a class again replaces its factory, and leaving out the test drops an earlier one,
// so an old test cannot block the new factory.
void SceneController::registScence(const std::string& sceneClass, SceneFactory factory, std::function<bool()> available)
{
    sceneArr.push_back(sceneClass);
    m_factories[sceneClass] = std::move(factory);
    if (available)
        m_available[sceneClass] = std::move(available);
    else
        m_available.erase(sceneClass);
}

bool SceneController::canBuild(const std::string& sceneClass) const
{
    if (!m_factories.count(sceneClass))
        return false;
    auto it = m_available.find(sceneClass);
    return it == m_available.end() || it->second();
}

// Reads interAD_display, so each request must store its own flag before asking.
bool SceneController::countsForInterstitial() const
{
    return m_ad && m_ad->interAdMC()->getSceneChangeOn() && interAD_display;
}

// Skips null and scenes already queued, so that one scene cannot get _delete twice.
void SceneController::discard(Ref<DisplayObject> s)
{
    if (!s)
        return;
    for (auto& p : m_pendingDelete)
        if (p == s)
            return;
    m_pendingDelete.push_back(std::move(s));
}

void SceneController::toScene(const std::string& sceneClass, bool interAD)
{
    changeDiv = 0;
    interAD_display = interAD;
    // Without a current scene, as at the first change, nothing is counted.
    if (targetScene && countsForInterstitial())
        m_ad->interAdMC()->interAdCntAdd();
    if (targetScene) {
        // An earlier "being left" scene that has not been deleted yet stays on the list.
        if (beforeScene)
            discard(beforeScene);
        beforeScene = targetScene;
        beforeClass = targetClass;
        // The leaving scene gets _remove at once but stays referenced in beforeScene; its _delete
        // waits for the swap, when the curtain covers it.
        scene(beforeScene)->_remove();
    }
    for (auto* held : {&taikiScene, &taikiScene2}) {
        if (*held) {
            scene(*held)->_remove();
            discard(*held);
            *held = nullptr;
        }
    }
    taikiClass.clear();
    taikiClass2.clear();
    targetClass = sceneClass;
    targetScene = nullptr;
    startChange();
}

void SceneController::addScene(const std::string& sceneClass, bool interAD)
{
    // Checked before any member changes, so a refused request leaves the current scene and a
    // running change as they were.
    if (taikiScene && taikiScene2)
        throw DeveloperError("★ERROR:addSceneは二回まで！！！");
    changeDiv = 1;
    interAD_display = interAD;
    if (countsForInterstitial())
        m_ad->interAdMC()->interAdCntAdd();
    // The newest held scene is in taikiScene, the older one in taikiScene2. With A held and B
    // current, adding C gives B in the first and A in the second.
    if (taikiScene) {
        taikiScene2 = taikiScene;
        taikiClass2 = taikiClass;
    }
    if (targetScene) {
        taikiScene = targetScene;
        taikiClass = targetClass;
        scene(taikiScene)->_taiki();
    }
    targetClass = sceneClass;
    targetScene = nullptr;
    startChange();
}

void SceneController::toTaikiFukki(bool interAD)
{
    // Only a request that can be carried out changes the running change's kind.
    if (!targetScene)
        return;
    // With nothing held there is no scene to bring back; refusing here keeps
    // the current scene instead of leaving the switcher without one.
    if (!taikiScene)
        throw DeveloperError("★ERROR:toTaikiFukkiは待機中のシーンが無い時には使えません！！");
    changeDiv = 2;
    interAD_display = interAD;
    if (countsForInterstitial())
        m_ad->interAdMC()->interAdCntAdd();
    if (beforeScene)
        discard(beforeScene);
    beforeScene = targetScene;
    beforeClass = targetClass;
    scene(beforeScene)->_remove();
    // The newest held scene becomes the target and the older one moves up: C over B over A becomes
    // B over A.
    targetScene = taikiScene;
    targetClass = taikiClass;
    taikiScene = nullptr;
    taikiClass.clear();
    if (taikiScene2) {
        taikiScene = taikiScene2;
        taikiClass = taikiClass2;
        taikiScene2 = nullptr;
        taikiClass2.clear();
    }
    startChange();
}

void SceneController::startChange()
{
    // Clearing this keeps _chudan, _active and _exit away from scenes until the change is
    // complete.
    is_start = false;
    m_changing = true;
    m_swapped = false;
    if (countsForInterstitial()) {
        m_ad->_stop_jishaZengamen();
        m_ad->_stop_jishaWall();
        m_ad->_stop_interAdMC();
    }
    fpsCheckTime = plat::clock().sinceStartMs();
    fpsCnt = 0;
    use_fps_ok_per = onetime_fps_ok_per > 0 ? onetime_fps_ok_per : def_fps_ok_per;
    use_fps_ok_sec = onetime_fps_ok_sec > 0 ? onetime_fps_ok_sec : def_fps_ok_sec;
    // A request during a running change finds the listener still attached and reuses it; a second
    // one would count every frame twice.
    if (!m_frameListener)
        m_frameListener = loading->addEventListener(EventType::ENTER_FRAME, [this](Event&) { onFrame(); });
    if (loading->parent() != m_main)
        m_main->addChild(loading);
    m_main->raiseChild(loading.get());
    loading->gotoAndPlay(2);
}

void SceneController::swap()
{
    m_swapped = true;
    // The old scenes go.
    // The scene being left goes first, then the held scenes that were discarded.
    // An add asked for after a replace, before this swap, still leaves the
    // replaced scene behind, so the scene being left goes whatever the kind.
    std::vector<Ref<DisplayObject>> doomed;
    if (beforeScene)
        doomed.push_back(beforeScene);
    beforeScene = nullptr;
    beforeClass.clear();
    if (changeDiv == 1 && taikiScene)
        taikiScene->removeFromParent();
    for (auto& s : m_pendingDelete)
        if (std::find(doomed.begin(), doomed.end(), s) == doomed.end())
            doomed.push_back(s);
    // The queue is emptied before any _delete runs, so a scene that asks for another change from
    // there cannot alter the list being walked.
    m_pendingDelete.clear();
    for (auto& s : doomed) {
        scene(s)->_delete();
        s->removeFromParent();
    }
    // The held scenes never stay on the display.
    for (auto* held : {&taikiScene, &taikiScene2})
        if (*held && (*held)->parent())
            (*held)->removeFromParent();

    // The new scene comes.
    if (changeDiv == 2) {
        if (targetScene)
            m_main->addChild(targetScene);
    } else {
        auto it = m_factories.find(targetClass);
        // An unregistered class is noticed only here, after the old scenes are gone; canBuild can
        // be asked beforehand.
        if (it == m_factories.end())
            throw DeveloperError("★ERROR:" + targetClass + "はシーンコントローラーに登録されていません！！");
        Ref<DisplayObject> built = it->second();
        if (!scene(built))
            throw DeveloperError("★ERROR:" + targetClass + "はシーンではありません（IFSceneを実装していない）");
        targetScene = built;
        m_main->addChild(targetScene);
    }
    m_main->raiseChild(loading.get());
    // The curtain rests on this frame, covering the new scene, until onFrame lets it play on.
    loading->gotoAndStop(11);
    if (m_ad && m_ad->_is_disp_interAdMC())
        m_ad->raiseInterAdMC();
}

void SceneController::onFrame()
{
    if (!m_changing)
        return;
    ++fpsCnt;
    if (!m_swapped) {
        if (loading->currentFrame() < 10)
            return;
        swap();
    }
    int fps = m_fps();
    // At 24 fps with the defaults, 24 * 0.5 gives 12 frames, times 0.8 is 9.6, so 10 frames must
    // arrive within 500 ms.
    double needed = static_cast<int>(fps * use_fps_ok_sec) * use_fps_ok_per;
    if (fpsCnt < needed)
        return;
    int64_t now = plat::clock().sinceStartMs();
    // Enough frames but too slowly: the count starts over with a new period. A long wait for an ad
    // also ends up here, so the rate is measured afresh afterwards.
    if (now - fpsCheckTime > 1000.0 * use_fps_ok_sec) {
        fpsCnt = 0;
        fpsCheckTime = now;
        return;
    }
    if (m_ad && m_ad->_is_disp_interAdMC())
        return;
    // The test itself restarts the period at every pass while the trigger is off.
    if (m_ad && m_ad->interAdMC()->cm_disp_check(interAD_display))
        return;
    loading->play();
    // All change state is reset before the scene is called, because a change requested from its
    // start sets these members again and must not be overwritten.
    loading->removeEventListener(m_frameListener);
    m_frameListener = 0;
    m_changing = false;
    is_start = true;
    onetime_fps_ok_per = 0;
    onetime_fps_ok_sec = 0;
    Ref<DisplayObject> s = targetScene; // the scene's start may ask for another change
    if (changeDiv == 2)
        scene(s)->_fukki();
    else
        scene(s)->_start();
}

void SceneController::_chudan()
{
    if (!is_start || !targetScene)
        return;
    // Remembers which scene was suspended, so _active resumes it only if it is still the current
    // one.
    chudanScene = WeakRef<DisplayObject>(targetScene);
    try {
        scene(targetScene)->_chudan();
    } catch (const std::exception& e) {
        trace(std::string("scene suspension failed: ") + e.what());
    }
}

void SceneController::_exit()
{
    if (!is_start || !targetScene)
        return;
    try {
        scene(targetScene)->_exit();
    } catch (const std::exception& e) {
        trace(std::string("scene exit failed: ") + e.what());
    }
}

void SceneController::_active()
{
    if (!is_start || !targetScene || chudanScene.get() != targetScene.get())
        return;
    try {
        scene(targetScene)->_active();
    } catch (const std::exception& e) {
        trace(std::string("scene resumption failed: ") + e.what());
    }
}

void SceneController::push_display()
{
    if (!m_store || m_store->getInt("pushFlg") != 0)
        return;
    if (m_regist)
        m_regist();
    // Set after the registrar returns, so if that throws, the next call tries again.
    m_store->set("pushFlg", 1);
    m_store->flush();
    if (m_ad)
        m_ad->zengamenCnt += 1;
    pushCnt += 1;
}
