/*
 * Steps the will-o'-wisps from afterCycles, once the shared tap cycles and display have run. A
 * level change sets a target count; makeWisp fills the gap one clip at a time, and the loop then
 * replays rested clips at random places. The same step moves notifyWispFlg from 1 to 2 and from 3
 * to 0; setting 1 and 3 is left to the holder of this public field.
 */
#include "game/field/stages/Cemetary.h"

#include "game/frame/BitmapDataMaster.h"
#include "game/frame/Main.h"
#include "game/frame/Utility.h"
#include "platform/display/Container.h"

int Cemetary::wispsForLevel(int level)
{
    if (level >= 3)
        return 20;
    return level == 2 ? 5 : 0;
}

void Cemetary::toViewKaikiMcForTap()
{
    CycleStage::toViewKaikiMcForTap();
    if (kaikiMC)
        kaikiMC->setAlpha(1);
}

bool Cemetary::lightOn() const { return myUser && myUser->fieldLightFlg() != 0; }

void Cemetary::makeWisp()
{
    // Kinds come from a shuffled bag of 1..10 that is refilled when empty, so twenty wisps use
    // each kind twice.
    if (WILL_O_WISP_PATTERN.empty()) {
        std::vector<int> all;
        for (int k = 1; k <= WISP_KINDS; ++k)
            all.push_back(k);
        WILL_O_WISP_PATTERN = Utility::shuffle(all);
    }
    int kind = WILL_O_WISP_PATTERN.back();
    WILL_O_WISP_PATTERN.pop_back();
    plat::Ref<plat::MovieClip> clip = main->bitmapDataMaster->getWilloWispClass(kind).create();
    clip->stop();
    toEnabledMC(clip.get());
    if (wispContainer) {
        // Kept until _remove: the scene may drop the layer first, and the wisps still sit in it.
        m_layer = wispContainer;
        m_layer->addChild(clip);
    }
    // The rest counter starts at the clip's length, so the new wisp plays in the very step that
    // made it.
    wispAry.push_back({clip, kind, clip->totalFrames()});
}

void Cemetary::will_o_wisp_loop()
{
    // A pending notice in the dark holds everything still until the light comes on.
    if (notifyWispFlg == 1 && !lightOn())
        return;
    if (wispLv != loadedWispLv) {
        loadedWispLv = wispLv;
        PLAY_WILL_O_WISP_NUM = wispsForLevel(wispLv);
        // A new level is a new notice: its watch starts again.
        wispNotifyDelayCnt = 0;
    }
    LIVING_WILL_O_WISP_NUM = wispCount();
    if (PLAY_WILL_O_WISP_NUM > LIVING_WILL_O_WISP_NUM) {
        // Seven steps out of eight end here while wisps are due, which also holds back the rest
        // counters below.
        if (++delay_cnt < WISP_DELAY)
            return;
        delay_cnt = 0;
        makeWisp();
    }
    for (Wisp& w : wispAry) {
        if (w.clip->isPlaying())
            continue;
        if (++w.wait_cnt > w.clip->totalFrames()) {
            w.wait_cnt = 0;
            w.clip->gotoAndPlay(1);
            w.clip->setPosition(MyUtil::xGetRandom(50, 600), MyUtil::xGetRandom(150, 630));
        }
    }
    LIVING_WILL_O_WISP_NUM = wispCount();
}

void Cemetary::afterCycles()
{
    will_o_wisp_loop();
    if (lightOn() && notifyWispFlg == 1 && PLAY_WILL_O_WISP_NUM == LIVING_WILL_O_WISP_NUM) {
        if (++wispNotifyDelayCnt > NOTIFY_DELAY) {
            wispNotifyDelayCnt = 0;
            notifyWispFlg = 2;
        }
    }
    if (notifyWispFlg == 3)
        notifyWispFlg = 0;
}

// In the dark a pending notice does not count as busy.
bool Cemetary::ownBusy() const { return lightOn() && notifyWispFlg != 0; }

void Cemetary::_remove()
{
    for (Wisp& w : wispAry) {
        w.clip->stop();
        w.clip->removeFromParent();
    }
    wispAry.clear();
    wispContainer = nullptr;
    m_layer = nullptr;
    CycleStage::_remove();
}
