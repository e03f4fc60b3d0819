#include "game/frame/MainShori.h"

#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/SceneController.h"
#include "game/frame/SoundMaster.h"
#include "game/services/ads/AdManager.h"
#include "platform/core/Clock.h"
#include "platform/device/AppLifecycle.h"
#include "platform/display/Stage.h"

namespace {

bool isIOS(const plat::DeviceProfile& d) { return d.manufacturer.find("iOS") != std::string::npos; }

// The platform's sound has no audio-session modes; playing alongside other
// apps' audio (the phone's ambient mode) is how it always behaves.
void setAmbientAudio(Main&) {}

} // namespace

plat::DisplaySize MainShori::displayOf(const plat::DeviceProfile& device)
{
    return plat::adaptDisplay(device.screenWidth, device.screenHeight, device.osName);
}

int MainShori::reminderDelay(int coolingSec)
{
    if (coolingSec <= 0)
        return 0;
    return coolingSec < 120 ? 120 : coolingSec;
}

void MainShori::_constract(Main& m)
{
    plat::HostContext& h = m.host();
    if (h.stage.frameRate() > 0)
        m.fps = static_cast<int>(h.stage.frameRate());
    h.stage.setQuality("low");
    h.stage.setScaleMode("showAll");
    // Show-all: the host shows the 640 x 960 stage in the middle of a taller
    // screen, the work area's margins above and below it.
    h.lifecycle.setKeepAwake(true);
    // Touch points: the platform already delivers one finger as pointer events.
    plat::DisplaySize d = displayOf(h.device);
    m.displayWidth = d.width;
    m.displaynHeight = d.height;
    if (isIOS(h.device))
        setAmbientAudio(m);
}

void MainShori::_chudan(Main& m)
{
    plat::HostContext& h = m.host();
    h.lifecycle.setKeepAwake(false);
    m.chudanFlg = 1;
    m.adManager->_adChudanAll();
    m.soundMaster->chudanBGM();
    m.soundMaster->chudanSEAll();
    m.sceneController->_chudan();
    // Changes kept in memory only (break times, first finds, first visits, the
    // book's seen marks) would be lost if the phone ends the app now.
    m.savedata->_saveOnChudan();
    m.so->set("lastAppData", plat::StoreValue(plat::clock().wallSeconds()));
    m.so->flush();
    // A second suspension without a resumption finds the stage stopped: the
    // running rate stays the one taken before, so the resumption never restores 0.
    if (h.stage.frameRate() > 0)
        m.fps = static_cast<int>(h.stage.frameRate());
    h.stage.setFrameRate(0);
}

void MainShori::_active(Main& m, int chudan_sec)
{
    plat::HostContext& h = m.host();
    m.chudanFlg = 0;
    h.lifecycle.setKeepAwake(true);
    h.stage.setFrameRate(m.fps);
    if (isIOS(h.device))
        setAmbientAudio(m);

    AdManager& ads = *m.adManager;
    int64_t last = m.so->getInt("lastAppData");
    if (last != 0 && plat::clock().wallSeconds() - last >= chudan_sec) {
        ads.interAdMC()->clear();
        m.soundMaster->stopBGM();
        m.soundMaster->stopSEAll();
        ads._adStopAll();
        ads.zengamenCnt = 0;
        // Nothing of the old session may stay open over the title.
        m.closeSharedPops();
        m.sceneController->toScene("TitleScene");
        return;
    }

    m.soundMaster->rePlayBGM();
    m.soundMaster->rePlaySEAll();
    m.sceneController->_active();
    // The system's permission question of a push registration was this
    // suspension: no ads come back on its answer.
    if (m.sceneController->pushCnt > 0) {
        m.sceneController->pushCnt = 0;
        return;
    }
    if (!ads._is_disp_jishaZengamen() && !ads._is_disp_jishaWall() && !ads._is_disp_interAdMC())
        ads._adActiveAll();
    if (!ads._is_disp_jishaZengamen() && ads.interAdMC()->getChudanFukkiOn())
        ads._start_interAdMC();
}

void MainShori::_exit(Main& m)
{
    m.sceneController->_exit();
    m.savedata->_saveOnChudan();
    m.so->set("lastAppData", plat::StoreValue(plat::clock().wallSeconds()));
    m.so->flush();
    m.host().lifecycle.exit(0);
}
