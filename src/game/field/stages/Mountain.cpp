#include "game/field/stages/Mountain.h"

#include "game/frame/SoundMaster.h"
#include "game/frame/Utility.h"

Mountain::Mountain() : CycleStage(StageTable::forLocation(6)), crowMC(child<plat::MovieClip>("crowMC"))
{
    toEnabledMC(crowMC);
    crowMC->gotoAndStop(1);
    crowMC->setVisible(false);
    // A flight ends resting on the last frame.
    crowMC->addFrameScript(crowMC->totalFrames(), [c = crowMC] { c->stop(); });
    crow_span = STEPS_PER_SECOND * MyUtil::xGetRandom(5, 30);
}

void Mountain::toViewKaikiMcForTap()
{
    CycleStage::toViewKaikiMcForTap();
    if (kaikiMC)
        kaikiMC->setAlpha(1);
}

bool Mountain::lightOn() const { return myUser && myUser->fieldLightFlg() != 0; }

void Mountain::crow_loop()
{
    if (crowFlg == 0)
        return;
    if (crowFlg == 2 && !lightOn())
        return;
    int f = crowMC->currentFrame();
    if (f != 1 && f != crowMC->totalFrames())
        return;
    if (++crow_cnt < crow_span)
        return;
    crow_cnt = 0;
    crow_span = STEPS_PER_SECOND * MyUtil::xGetRandom(15, 100);
    crowMC->setVisible(true);
    crowMC->gotoAndPlay(2);
    playSE(SoundMaster::SE_CROW);
}

void Mountain::afterCycles()
{
    crow_loop();
    // At or past the hold frame: a flight that passed it in frames without a
    // stage step is brought back and held, so the notice is never missed.
    if (crowFlg == 2 && crowMC->currentFrame() >= HOLD_FRAME) {
        crowMC->gotoAndStop(HOLD_FRAME);
        crowFlg = 3;
    }
    if (crowFlg == 4) {
        crowFlg = 1;
        crowMC->play();
    }
}

bool Mountain::ownBusy() const { return lightOn() && crowFlg > 1; }
