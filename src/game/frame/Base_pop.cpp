/*
 * Opens and closes a pop-up clip and fades an optional dim layer along with a driving clip. Call
 * setSynchroBgAlpha before to_start: it records the layer's full alpha, which to_start then sets
 * to 0 and play_loop raises again.
 */
#include "game/frame/Base_pop.h"

#include "game/frame/Main.h"

Base_pop::Base_pop()
{
    main = Main::getInstance();
    savedata = main ? main->savedata.get() : nullptr;
    setVisible(false);
    stop();
    // The script belongs to this clip, so it never runs after the clip is gone.
    if (totalFrames() > 1)
        addFrameScript(totalFrames(), [this] { stop(); });
}

void Base_pop::to_start()
{
    startFlg = 1;
    setPosition(0, 0);
    setVisible(true);
    gotoAndPlay(1);
    if (auto* bg = bgMC.get())
        bg->setAlpha(0);
}

void Base_pop::to_stop()
{
    startFlg = 0;
    setX(3000);
    setVisible(false);
}

void Base_pop::setSynchroBgAlpha(plat::DisplayObject* fading, plat::MovieClip* driving)
{
    bgAlpha = fading ? fading->alpha() : 0;
    bgMC = plat::WeakRef<plat::DisplayObject>(fading);
    synchroMC = plat::WeakRef<plat::MovieClip>(driving);
}

void Base_pop::play_loop()
{
    plat::DisplayObject* bg = bgMC.get();
    plat::MovieClip* driving = synchroMC.get();
    if (!bg || !driving)
        return;
    // With a remembered alpha of 0.6, frame 5 of 10 gives 0.3 and the last frame gives the full
    // 0.6.
    bg->setAlpha(bgAlpha * driving->currentFrame() / driving->totalFrames());
}

void Base_pop::_remove()
{
    bgMC.clear();
    synchroMC.clear();
    main = nullptr;
    savedata = nullptr;
}
