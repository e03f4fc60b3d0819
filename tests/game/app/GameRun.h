#pragma once
// The whole game in the headless host, as `./dev headless` runs it: the real
// art, sounds and content, a recording notifier and push registrar, and
// helpers to step frames and send the phone's lifecycle notices.
#include "game/frame/IFScene.h"
#include "game/frame/Main.h"
#include "game/frame/SceneController.h"
#include "platform/device/LocalNotifier.h"
#include "platform/device/NativeExtensions.h"
#include "platform/device/PushRegistrar.h"
#include "platform/host/HeadlessHost.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/** A scene that logs its lifecycle calls as "Name._call" (for scenes whose own code comes later). */
class LogScene : public SceneBase {
public:
    LogScene(std::string name, std::vector<std::string>* log) : m_log(log) { setName(std::move(name)); }
    void _start() override { log("_start"); }
    void _remove() override { log("_remove"); }
    void _delete() override { log("_delete"); }
    void _taiki() override { log("_taiki"); }
    void _fukki() override { log("_fukki"); }
    void _chudan() override { log("_chudan"); }
    void _active() override { log("_active"); }

private:
    void log(const char* what) { if (m_log) m_log->push_back(name() + "." + what); }
    std::vector<std::string>* m_log;
};

struct GameRunOptions {
    /** Empty: a phone of 640 x 960 proportions (no margins). */
    std::string device = "Linux-640x960";
    Settings settings;
    /** Empty: a fresh temporary folder. */
    std::string storeDir;
    /** Empty: the shipped master tables and scripts. */
    std::string contentDir;
    /** Scripted input and screenshots, as `./dev headless --input --screenshot` takes them. */
    plat::InputScript input;
    std::vector<plat::ScreenshotRequest> screenshots;
};

class GameRun {
public:
    explicit GameRun(GameRunOptions options = {});
    ~GameRun();

    Main& main() const { return *m_main; }
    SceneController& scenes() const { return *m_main->sceneController; }
    plat::HeadlessHost& host() { return *m_host; }
    plat::RecordingNotifier& notifier() { return *m_notifier; }
    plat::RecordingPushRegistrar& push() { return *m_push; }
    /** The share extension's calls (the desktop device shares through its Android variant). */
    plat::RecordingExtensions& extensions() { return *m_extensions; }
    /** The texts shared through the extension so far. */
    std::vector<std::string> sharedTexts() const;

    /** Runs n frames. */
    void frames(int n);
    /** Runs frames until pred holds (checked after each frame); false after max frames. */
    bool runUntil(const std::function<bool()>& pred, int max = 400);
    /** Runs frames, a millisecond of real time apart, until pred holds (replies of loopback servers); false after maxMs. */
    bool waitUntil(const std::function<bool()>& pred, int maxMs = 5000);
    /** Runs until the running change has opened its curtain and the curtain has left. */
    bool finishChange(int max = 400);
    /** The deactivate notice. */
    void suspend();
    /**
     * The activate notice, secondsAway whole seconds after the second in which
     * the last suspend() came (the time the app stored then).
     */
    void resume(int secondsAway);

    /** The scenes on the application object, back to front. */
    std::vector<plat::DisplayObject*> scenesOnDisplay() const;
    /** Whether a scene of this class is the started current scene. */
    bool started(const std::string& sceneClass) const;
    /** Replaces the factory of a scene class by LogScenes logging into log. */
    void registerLogScene(const std::string& sceneClass, std::vector<std::string>* log);

private:
    std::unique_ptr<plat::HeadlessHost> m_host;
    std::shared_ptr<plat::RecordingNotifier> m_notifier;
    std::shared_ptr<plat::RecordingPushRegistrar> m_push;
    std::shared_ptr<plat::RecordingExtensions> m_extensions;
    Main* m_main = nullptr;
    int64_t m_suspendedAtMs = 0;
};
