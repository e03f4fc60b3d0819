#pragma once
// Switches scenes under the loading curtain `Loading`: replace (toScene), hold
// the current scene and add one over it (addScene, at most two held), and
// return to the held scene (toTaikiFukki). The new scene starts only when the
// frame rate is back up and no interstitial is due.
//
// Scenes that a change discards are collected in a list and every one of them
// gets _delete and leaves the display at the swap, so a change asked for before
// an earlier one has swapped loses no scene.
#include "game/frame/IFScene.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class AdManager;
namespace plat { class PersistentStore; }

class SceneController {
public:
    using SceneFactory = std::function<plat::Ref<plat::DisplayObject>()>;

    /** main: the application object (scenes and the curtain become its children). */
    SceneController(plat::Container* main, AdManager* adManager, plat::Ref<plat::MovieClip> loading);
    ~SceneController();

    /** The registered scene classes, in registration order. */
    const std::vector<std::string>& sceneClasses() const { return sceneArr; }
    /** available (optional) tells whether the factory can build the class yet (its art and code are there). */
    void registScence(const std::string& sceneClass, SceneFactory factory, std::function<bool()> available = {});
    /** A change to the class could build it now: registered, and available if that was given. */
    bool canBuild(const std::string& sceneClass) const;

    void set_fps_ok_per(int percent = 80) { def_fps_ok_per = percent / 100.0; }
    void set_fps_ok_sec(double sec = 0.5) { def_fps_ok_sec = sec; }
    void onetime_set_fps_ok_per(int percent = 80) { onetime_fps_ok_per = percent / 100.0; }
    void onetime_set_fps_ok_sec(double sec = 0.5) { onetime_fps_ok_sec = sec; }

    void toScene(const std::string& sceneClass, bool interAD_display = true);
    /** Throws "★ERROR:addSceneは二回まで！！！" when two scenes are held already. */
    void addScene(const std::string& sceneClass, bool interAD_display = true);
    /** Throws "★ERROR:toTaikiFukkiは待機中のシーンが無い時には使えません！！" when no scene is held. */
    void toTaikiFukki(bool interAD_display = true);
    /** Class of the most recently held scene, empty when none is held. */
    std::string getTaikiClass() const { return taikiScene ? taikiClass : std::string(); }

    /** The one-time remote-notification registration. */
    void push_display();
    void _chudan();
    void _active();
    /** The app is exiting: the started scene gets _exit (not during a change). */
    void _exit();

    /** Nominal frame rate source (the application object's fps). */
    void setFpsSource(std::function<int()> f) { m_fps = std::move(f); }
    /** Store read for pushFlg, and the registrar push_display makes. */
    void setPushSupport(plat::PersistentStore* store, std::function<void()> regist)
    {
        m_store = store;
        m_regist = std::move(regist);
    }

    // State the application object and tests read.
    plat::DisplayObject* currentScene() const { return targetScene.get(); }
    const std::string& currentClass() const { return targetClass; }
    bool isStarted() const { return is_start; }
    bool isChanging() const { return m_changing; }
    plat::MovieClip* curtain() const { return loading.get(); }
    int pushCnt = 0;

private:
    static IFScene* scene(const plat::Ref<plat::DisplayObject>& o) { return dynamic_cast<IFScene*>(o.get()); }
    void startChange();
    void onFrame();
    void swap();
    void discard(plat::Ref<plat::DisplayObject> s);
    bool countsForInterstitial() const;

    plat::Container* m_main;
    AdManager* m_ad;
    std::map<std::string, SceneFactory> m_factories;
    std::map<std::string, std::function<bool()>> m_available;
    std::vector<std::string> sceneArr;

    std::string targetClass;
    plat::Ref<plat::DisplayObject> targetScene;
    std::string beforeClass;
    plat::Ref<plat::DisplayObject> beforeScene;
    std::string taikiClass, taikiClass2;
    plat::Ref<plat::DisplayObject> taikiScene, taikiScene2;
    plat::WeakRef<plat::DisplayObject> chudanScene;
    std::vector<plat::Ref<plat::DisplayObject>> m_pendingDelete; // removed, awaiting _delete at the swap
    plat::Ref<plat::MovieClip> loading;

    int changeDiv = 0;
    bool interAD_display = true;
    bool is_start = false;
    bool m_changing = false;
    bool m_swapped = false;
    int fpsCnt = 0;
    int64_t fpsCheckTime = 0;
    double def_fps_ok_per = 0.8, def_fps_ok_sec = 0.5;
    double onetime_fps_ok_per = 0, onetime_fps_ok_sec = 0;
    double use_fps_ok_per = 0, use_fps_ok_sec = 0;
    plat::ListenerId m_frameListener = 0;

    std::function<int()> m_fps = [] { return 24; };
    plat::PersistentStore* m_store = nullptr;
    std::function<void()> m_regist;
};
