/*
 * Drives three field objects through tap, damage, break, cooling and return. The constructor binds
 * the clips named in the stage's row, and _init adds saved hit points and the tap handlers. A tap
 * only sets tapFlg and starts the animation; play_loop does the rest, stepping the slots, then
 * refreshing the cooling times, then the display. Two states run side by side: tapFlg tracks the
 * visible sequence, objectStatsArray whether the object is active, so an object can already be
 * cooling while its fade-out still runs.
 */
#include "game/field/stages/CycleStage.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"

namespace {

// Ten subtractions of 0.1 from 1 leave a tiny remainder in floating point; without this tolerance
// the fade-out would take an eleventh step.
constexpr double EPS = 1e-9;

void playSound(const std::string& id)
{
    if (Main* m = Main::getInstance(); m && m->soundMaster)
        m->soundMaster->playSE(id);
}

void stopSound(const std::string& id)
{
    if (Main* m = Main::getInstance(); m && m->soundMaster)
        m->soundMaster->stopSE(id);
}

/** The art's own stop rules: a clip that must rest on its last frame once played. */
void stopAtLastFrame(plat::MovieClip* clip)
{
    // A one-frame clip needs no script: animationEnded already holds for it, as frame 1 >= 1.
    if (clip && clip->totalFrames() > 1)
        clip->addFrameScript(clip->totalFrames(), [clip] { clip->stop(); });
}

/** An effect clip stops and hides itself at its last frame. */
void hideAtLastFrame(plat::MovieClip* clip)
{
    if (clip && clip->totalFrames() > 1)
        clip->addFrameScript(clip->totalFrames(), [clip] {
            clip->stop();
            clip->setVisible(false);
        });
}

} // namespace

// Keeps a reference to the row, so the row must outlive the stage. The shadows are made from m_in,
// which the loop before them fills.
CycleStage::CycleStage(const StageSpec& spec) : m_spec(spec)
{
    for (int i = 1; i <= SLOTS; ++i) {
        auto* o = child<plat::MovieClip>(m_spec.objects[i].instance);
        o->setMouseChildren(false);
    }
    STAGE_INDEX = m_spec.location;
    bgMC = child<plat::Container>("_bg");
    if (m_spec.stopSlot2)
        child<plat::MovieClip>(m_spec.objects[2].instance)->stop();
    for (int i = 1; i <= SLOTS; ++i)
        registNokoriMC(child<plat::MovieClip>("nokoriMC" + std::to_string(i)), i);
    for (int i = 1; i <= SLOTS; ++i) {
        const FieldObjectSpec& s = m_spec.objects[i];
        plat::MovieClip* o = child<plat::MovieClip>(s.instance);
        dropFromObjects[i] = o;
        m_in[i] = o->child<plat::MovieClip>("_in");
        m_damage[i] = o->child<plat::MovieClip>("_in._in");
        m_anim[i] = o->child<plat::MovieClip>(s.animation);
        m_damage[i]->gotoAndStop(1);
        stopAtLastFrame(m_anim[i]);
    }
    for (int i = 1; i <= SLOTS; ++i)
        createBlackShadow(m_in[i]);
    for (int i = 1; i <= SLOTS; ++i) {
        const FieldObjectSpec& s = m_spec.objects[i];
        if (s.effect.empty())
            continue;
        auto* effect = child<plat::MovieClip>(s.effect);
        hideAtLastFrame(effect);
        registTargetMCandTapMC(dropFromObjects[i], effect);
    }
    if (!m_spec.kaikiClip.empty())
        kaikiMC = child<plat::MovieClip>(m_spec.kaikiClip);
}

void CycleStage::_init(FieldUser* user)
{
    LocationArea::_init(user);
    setSilhouetteMC(child("silhouette"));
    for (int i = 1; i <= SLOTS; ++i) {
        int hp = savedata->getAreaObjectHP(STAGE_INDEX, i);
        // A stored 0 or less means no usable value and becomes full: 0 gives 5, while 3 stays 3.
        hpArr[i] = hp <= 0 ? HP_MAX : hp;
    }
    addEvents();
    updateCoolingTime();
    for (int i = 1; i <= SLOTS; ++i) {
        if (nokoriSecArray[i] > 0)
            continue;
        // The base version is called by name because the override would play the respawn sound and
        // reset the hit points just loaded. With 3 of 5 left and five damage frames, syncMC picks
        // i = 3 and shows frame 3.
        LocationArea::toActivateFieldObject(obj(i), i);
        if (m_damage[i])
            syncMC(m_damage[i], hpArr[i] / static_cast<double>(HP_MAX));
    }
    // mementoHpArray still holds zeros, so active objects count as changed here and onDamageFrame
    // can run for loaded damage too.
    sync_field_loop();
    afterInit();
}

void CycleStage::addEvents()
{
    MyClickManager& taps = *main->myClickManager;
    taps.addEventListener(child("silhouette"), [this](MyEvent& e) { _tapSilhouette(e); });
    for (int i = 1; i <= SLOTS; ++i) {
        taps.addEventListener(obj(i), [this, i](MyEvent& e) { tapFieldObject(i, e); });
        taps.setDownMeido(obj(i), 0);
    }
}

void CycleStage::removeEvents()
{
    // Without _init main is still null and no handler was registered.
    if (!main)
        return;
    MyClickManager& taps = *main->myClickManager;
    if (auto* s = findChild("silhouette"))
        taps.removeEventListener(s);
    for (int i = 1; i <= SLOTS; ++i)
        if (obj(i))
            taps.removeEventListener(obj(i));
}

void CycleStage::tapFieldObject(int slot, MyEvent& e)
{
    // A tap on a cooling object is only reported through enableTouchedFlg; it costs no hit point
    // and starts no animation.
    if (objectStatsArray[slot] == 0) {
        enableTouchedFlg = 1;
        return;
    }
    // Taps during a running sequence are dropped, so one accepted tap costs exactly one hit point.
    if (tapFlg[slot] != 0)
        return;
    if (main->pro->checkIntercept())
        return;
    playSound(m_spec.objects[slot].tapSound);
    tapFlg[slot] = 1;
    m_anim[slot]->gotoAndPlay(1);
    // The event's point is local to the object; adding the object's position turns it into field
    // coordinates.
    callTapMC(obj(slot), {obj(slot)->x() + e.localX, obj(slot)->y() + e.localY});
    onTapTaken(slot, e);
}

void CycleStage::playSE(const std::string& id) { playSound(id); }

void CycleStage::stopSE(const std::string& id) { stopSound(id); }

void CycleStage::stepSlot(int s)
{
    if (StageTable::cycleOf(s) == CycleKind::DropFirst)
        stepDropFirst(s);
    else
        stepAnimationFirst(s);
}

bool CycleStage::animationEnded(int slot) const { return m_anim[slot]->currentFrame() >= m_anim[slot]->totalFrames(); }

void CycleStage::playBreakSound() { playSound(SoundMaster::SE_BROKE_ROCK); }

void CycleStage::backToFrame1(int slot)
{
    for (const std::string& path : m_spec.objects[slot].backToFrame1)
        if (auto* c = obj(slot)->findChild<plat::MovieClip>(path))
            c->gotoAndStop(1);
}

// The tests are separate ifs, not else branches, so a state entered in one block is already worked
// on by the next in the same step. From full alpha, the break step shows 0.9, step 10 ends the
// fade and counts the first wait, step 28 ends the wait and starts the fade-in, and step 59 is
// idle again.
void CycleStage::stepAnimationFirst(int s)
{
    const FieldObjectSpec& spec = m_spec.objects[s];
    if (tapFlg[s] == 1 && animationEnded(s)) {
        --hpArr[s];
        dropObject(s);
        if (hpArr[s] <= 0) {
            hpArr[s] = 0;
            brokenFieldObject(s);
            tapFlg[s] = 2;
            if (spec.breakSound == BreakSound::AtBreak)
                playBreakSound();
        } else {
            tapFlg[s] = 0;
        }
    }
    if (tapFlg[s] == 2) {
        m_in[s]->setAlpha(m_in[s]->alpha() - FADE_OUT_STEP);
        if (m_in[s]->alpha() <= EPS) {
            tapFlg[s] = 3;
            if (spec.breakSound == BreakSound::AfterFadeOut)
                playBreakSound();
        }
    }
    if (tapFlg[s] == 3) {
        if (++wait_repop_cnts[s] > WAIT_STEPS) {
            backToFrame1(s);
            onWaitEnd(s);
            // Clears the rounding remainder of the fade-out, so the fade-in takes exactly 32 steps
            // of 1/32. Rows with keepAlphaAtWaitEnd start from whatever alpha is there.
            if (!spec.keepAlphaAtWaitEnd)
                m_in[s]->setAlpha(0);
            wait_repop_cnts[s] = 0;
            tapFlg[s] = 4;
        }
    }
    if (tapFlg[s] == 4) {
        m_in[s]->setAlpha(m_in[s]->alpha() + FADE_IN_STEP);
        if (m_in[s]->alpha() >= 1 - EPS) {
            m_in[s]->setAlpha(1);
            tapFlg[s] = 0;
        }
    }
}

// Here the hit point and the item go in the first step after the tap, while the animation still
// plays. The break is therefore decided early, and state 2 reads it back from hpArr once the
// animation ends.
void CycleStage::stepDropFirst(int s)
{
    const FieldObjectSpec& spec = m_spec.objects[s];
    if (tapFlg[s] == 1) {
        tapFlg[s] = 2;
        --hpArr[s];
        dropObject(s);
        if (hpArr[s] <= 0) {
            hpArr[s] = 0;
            brokenFieldObject(s);
        }
    }
    if (tapFlg[s] == 2 && animationEnded(s)) {
        if (hpArr[s] <= 0) {
            tapFlg[s] = 3;
            m_in[s]->setAlpha(1);
            if (spec.breakSound == BreakSound::AtAnimationEnd)
                playBreakSound();
            if (spec.inToFrame1AtAnimationEnd)
                m_in[s]->gotoAndStop(1);
        } else {
            tapFlg[s] = 0;
        }
    }
    if (tapFlg[s] == 3) {
        m_in[s]->setAlpha(m_in[s]->alpha() - FADE_OUT_STEP);
        if (m_in[s]->alpha() <= EPS) {
            tapFlg[s] = 4;
            if (spec.breakSound == BreakSound::AfterFadeOut)
                playBreakSound();
        }
    }
    if (tapFlg[s] == 4) {
        if (++wait_repop_cnts[s] > WAIT_STEPS) {
            backToFrame1(s);
            onWaitEnd(s);
            wait_repop_cnts[s] = 0;
            tapFlg[s] = 5;
        }
    }
    if (tapFlg[s] == 5) {
        m_in[s]->setAlpha(m_in[s]->alpha() + FADE_IN_STEP);
        if (m_in[s]->alpha() >= 1 - EPS) {
            m_in[s]->setAlpha(1);
            tapFlg[s] = 0;
        }
    }
}

bool CycleStage::play_loop()
{
    // While the base step is busy, tap cycles, cooling display and the hit-point write all stand
    // still.
    if (LocationArea::play_loop())
        return true;
    for (int s = 1; s <= SLOTS; ++s)
        stepSlot(s);
    // Must come before the display, which reactivates an object as soon as its remaining seconds
    // read 0.
    updateCoolingTime();
    sync_field_loop();
    afterCycles();
    // Runs after the slot cycles so that the values handed over include this step's losses.
    if (objectDropFlg == 1) {
        objectDropFlg = 0;
        checkVarHP(hpArr[1], hpArr[2], hpArr[3]);
    }
    if (ownBusy())
        return true;
    return tapFlg[1] != 0 || tapFlg[2] != 0 || tapSilhouetteFlg != 0 || tapFlg[3] != 0;
}

// Only asked about cooling objects. In the drop-first cycle, state 2 then means the last hit's
// animation is still running, so the shadow has to wait through it as well.
bool CycleStage::fadingOut(int slot) const
{
    if (StageTable::cycleOf(slot) == CycleKind::DropFirst)
        return tapFlg[slot] == 2 || tapFlg[slot] == 3;
    return tapFlg[slot] == 2;
}

void CycleStage::sync_field_loop()
{
    for (int s = 1; s <= SLOTS; ++s) {
        if (objectStatsArray[s] == 1) {
            if (hpArr[s] == mementoHpArray[s])
                continue;
            if (!m_damage[s]) {
                mementoHpArray[s] = hpArr[s];
                continue;
            }
            // Leaves mementoHpArray untouched, so the change is found again next step and shown
            // when the animation has stopped.
            if (m_spec.objects[s].damageWaitsForAnimation && m_anim[s]->isPlaying())
                continue;
            mementoHpArray[s] = hpArr[s];
            int frame = syncMC(m_damage[s], hpArr[s] / static_cast<double>(HP_MAX));
            onDamageFrame(s, frame);
            continue;
        }
        onCooling(s);
        if (!fadingOut(s))
            sync_shadows(m_in[s], nokoriSecArray[s], savedata->getMustCoolTime(STAGE_INDEX, s));
        if (nokoriSecArray[s] == 0)
            toActivateFieldObject(obj(s), s);
        else
            toCoolingFieldObject(obj(s), s);
    }
}

void CycleStage::toActivateFieldObject(plat::MovieClip* o, int i)
{
    LocationArea::toActivateFieldObject(o, i);
    playSound(SoundMaster::SE_RESPAWN);
    hpArr[i] = HP_MAX;
    // A fraction of 1 selects frame 1, the undamaged picture.
    syncMC(o, 1);
}

void CycleStage::_remove()
{
    // Handlers go first, while main and the object pointers they are looked up by are still in
    // place.
    removeEvents();
    LocationArea::_remove();
}
