#include "game/field/stages/Shrine.h"

#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"

namespace {

constexpr double EPS = 1e-9;

/** Hidden, stopped and deaf to touches until the stage plays it. */
void park(plat::MovieClip* clip)
{
    LocationArea::toEnabledMC(clip);
    clip->gotoAndStop(1);
    clip->setVisible(false);
}

bool atLastFrame(const plat::MovieClip* clip) { return clip->currentFrame() >= clip->totalFrames(); }

} // namespace

Shrine::Shrine()
    : CycleStage(StageTable::forLocation(9)), inu_tapMC1(child<plat::MovieClip>("inu_tapMC1")),
      inu_tapMC2(child<plat::MovieClip>("inu_tapMC2")), bell_brokeMC(child<plat::MovieClip>("bell_brokeMC"))
{
    // The dog's tap clip is its damage clip too; the bell shows no damage at all.
    setDamageClip(DOG, inOf(DOG));
    setDamageClip(BELL, nullptr);
    for (plat::MovieClip* c : {inu_tapMC1, inu_tapMC2, bell_brokeMC}) {
        park(c);
        // Each plays once and rests on its last frame.
        c->addFrameScript(c->totalFrames(), [c] { c->stop(); });
    }
    if (kaikiMC) {
        kaikiMC->setMouseChildren(false);
        kaikiMC->setVisible(false);
    }
}

void Shrine::toViewKaikiMcForTap()
{
    CycleStage::toViewKaikiMcForTap();
    if (kaikiMC)
        kaikiMC->setAlpha(1);
}

void Shrine::onTapTaken(int slot, MyEvent& e)
{
    if (slot != DOG)
        return;
    koma_tap_mc_itr = koma_tap_mc_itr == 1 ? 2 : 1;
    plat::MovieClip* fx = dogEffect(koma_tap_mc_itr);
    plat::Point at = obj(DOG)->localToGlobal({e.localX, e.localY});
    fx->gotoAndPlay(1);
    fx->setVisible(true);
    fx->setPosition(at.x - FIELD_X, at.y - FIELD_Y);
}

void Shrine::stepSlot(int slot)
{
    if (slot == BELL)
        stepBell();
    else
        CycleStage::stepSlot(slot);
}

void Shrine::stepBell()
{
    int& state = tapFlg[BELL];
    plat::MovieClip* in = inOf(BELL);
    switch (state) {
    case 1:
        state = 2;
        --hpArr[BELL];
        dropObject(BELL);
        if (hpArr[BELL] <= 0) {
            hpArr[BELL] = 0;
            brokenFieldObject(BELL);
        }
        break;
    case 2:
        // A stopped `_in` ends the tap as well as one at its last frame, so the
        // bell can never stay busy on art whose `_in` rests elsewhere.
        if (!atLastFrame(in) && in->isPlaying())
            break;
        if (hpArr[BELL] > 0) {
            state = 0;
            break;
        }
        state = 3;
        playSE(SoundMaster::SE_BROKE_BELL);
        in->gotoAndStop(1);
        bell_brokeMC->setVisible(true);
        bell_brokeMC->gotoAndPlay(1);
        in->setAlpha(0);
        break;
    case 3:
        if (atLastFrame(bell_brokeMC)) {
            bell_brokeMC->setVisible(false);
            bell_brokeMC->stop();
            state = 4;
        }
        break;
    case 4:
        if (++wait_repop_cnts[BELL] > WAIT_STEPS) {
            in->gotoAndStop(1);
            wait_repop_cnts[BELL] = 0;
            state = 5;
        }
        break;
    case 5:
        in->setAlpha(in->alpha() + FADE_IN_STEP);
        if (in->alpha() >= 1 - EPS) {
            in->setAlpha(1);
            state = 0;
        }
        break;
    default:
        break;
    }
}
