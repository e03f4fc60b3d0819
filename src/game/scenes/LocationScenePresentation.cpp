// What the location scene draws around the stage: the flashlight and the
// darkness, the rise of the stage level with its overlay and spoken line,
// the hourglass, the fog, the count balloon and the mask.
#include "game/scenes/LocationScene.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/field/LocationArea.h"
#include "game/field/stages/Cemetary.h"
#include "game/field/stages/Mountain.h"
#include "game/frame/BitmapDataMaster.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/TextReplace.h"
#include "game/frame/Utility.h"
#include "game/scenes/Hannya.h"
#include "game/scenes/MustItemList.h"
#include "game/scenes/OrderListContainer.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"

namespace {

constexpr int MOUNTAIN = 6;
constexpr int CEMETERY = 8;
constexpr int MAX_LEVEL = 3;
// Rest position of the seeing_pop overlay once its closing segment has ended; stepSeeingPop moves
// it back to 0, 0 before showing it again.
constexpr double PARKED_X = 3000;

// Silently does nothing while Main or its sound master is absent, so callers need no check of
// their own.
void se(const char* id)
{
    if (Main* m = Main::getInstance(); m && m->soundMaster)
        m->soundMaster->playSE(id);
}

/** The art's own stop rule: a segment played from a label rests on the frame before the next label (or the last frame). */
void stopAtSegmentEnds(plat::MovieClip* clip)
{
    const auto& labels = clip->currentLabels();
    for (size_t i = 0; i < labels.size(); ++i) {
        // With labels on frames 1 and 10 of a 20-frame clip, the stops land on frames 9 and 20.
        int end = i + 1 < labels.size() ? labels[i + 1].frame - 1 : clip->totalFrames();
        // Two labels on the same frame give the first an end before its start; it gets no stop,
        // which would otherwise halt the segment in front of it.
        if (end >= labels[i].frame)
            clip->addFrameScript(end, [clip] { clip->stop(); });
    }
}

} // namespace

// Shifts are added to the current positions, so this may run only once per scene; a second call
// would move everything again.
void LocationScene::layoutForDisplay()
{
    // An extra height of 100 moves the upper group up by 50 and the lower group down by 50.
    double d = main->pro->displayDifferHeight / 2;
    for (plat::DisplayObject* o : {setting_btn, jisha_btn, static_cast<plat::DisplayObject*>(listMC), static_cast<plat::DisplayObject*>(item_fukidashiMC)})
        o->setY(o->y() - d);
    for (plat::DisplayObject* o : {back_btn, bag_btn, static_cast<plat::DisplayObject*>(flashLight), static_cast<plat::DisplayObject*>(sand_clock),
                                   static_cast<plat::DisplayObject*>(sand_det)})
        o->setY(o->y() + d);
    for (plat::MovieClip* w : {sand_wisp1, sand_wisp2}) {
        LocationArea::toEnabledMC(w);
        w->stop();
        w->setVisible(false);
        w->setY(w->y() + d);
    }
    stopAtSegmentEnds(fogMC);
    stopAtSegmentEnds(seeing_pop);
    // tapSandClock refuses taps while the clock plays, so this stop on the last frame is what lets
    // the next tap through.
    if (sand_clock->totalFrames() > 1)
        sand_clock->addFrameScript(sand_clock->totalFrames(), [c = sand_clock] { c->stop(); });
    // The sand level moves only as the scene steps it.
    if (auto* level = sand_clock->findChild<plat::MovieClip>("_in._in"))
        level->gotoAndStop(1);
}

// --- light and darkness ------------------------------------------------------------------

void LocationScene::_flashLight()
{
    if (!lighter_touchable)
        return;
    if (main->pro->checkIntercept())
        return;
    se(SoundMaster::SE_PUT_GLASS);
    // Only the flag flips here; applyLight notices the difference and does the visible switch.
    lightFlg = lightFlg == 1 ? 0 : 1;
}

// Comparing lightFlg with its remembered value runs the switch once per change, while the fade
// advances on every call.
void LocationScene::applyLight()
{
    if (lightFlg != memento_lightFlg) {
        memento_lightFlg = lightFlg;
        // Both directions start from full darkness. Switching on then fades it out through
        // dark_statsFlg 1; switching off sets the flag to 0, so it stays opaque and a fade in
        // progress is abandoned.
        darknessMC->setVisible(true);
        darknessMC->setAlpha(1);
        if (lightFlg == 1) {
            in_Light->setVisible(true);
            push_lightMC->stop();
            push_lightMC->setVisible(false);
            dark_statsFlg = 1;
            myLocationMC->toLightUp();
        } else {
            in_Light->setVisible(false);
            push_lightMC->play();
            push_lightMC->setVisible(true);
            dark_statsFlg = 0;
            // A mask that has started does not outlast the light: it is stopped and the field
            // receives result 14.
            if (hannyaMC->startFlg == 1) {
                hannyaMC->_stop();
                myLocationMC->callExceptResultFlg = 14;
            }
        }
    }
    stepDarkness();
}

void LocationScene::stepDarkness()
{
    if (dark_statsFlg != 1)
        return;
    double a = darknessMC->alpha() - DARK_FADE_STEP;
    // Repeated subtraction can leave a tiny remainder instead of zero, as ten steps of 0.1 from 1
    // do; the tolerance ends the fade there instead of one step later.
    if (a <= 1e-9) {
        darknessMC->setAlpha(0);
        darknessMC->setVisible(false);
        dark_statsFlg = 0;
    } else {
        darknessMC->setAlpha(a);
    }
}

// --- the stage level -------------------------------------------------------------------------

bool LocationScene::checkBgChange()
{
    Savedata& sd = *main->savedata;
    BitmapDataMaster& pics = *main->bitmapDataMaster;
    // L is the level last announced and saved, with 0 read as 1. next is at most one higher: at L
    // 1 with a total of 50 and a requirement of 40 it becomes 2, even if the total would also
    // satisfy level 2. At level 3 no requirement is looked up.
    int L = std::max(1, sd.getNotifyChangeBgFlg(locationNo));
    total = sd.getAreaHaveItemSUM(locationNo);
    int next = L < MAX_LEVEL && total >= main->pro->locationLvMasta.getMustExp(locationNo, L) ? L + 1 : L;
    // bgLoadedLv is the level already applied, so repeated calls do nothing until next differs
    // from it.
    if (next == bgLoadedLv)
        return false;

    // From level 2 on the mountain keeps picture 2, and level 3 shows through crowFlg instead. A
    // fresh rise sets 2, which stepLevelNotice holds the overlay for; a level 3 reached earlier
    // sets 1 and is not announced again. The rise from 1 to 2 takes the general path below.
    if (locationNo == MOUNTAIN && L >= 2) {
        auto* m = dynamic_cast<Mountain*>(myLocationMC);
        bgLoadedLv = next;
        myLocationMC->setMerge(pics.getHaikei(MOUNTAIN, 2));
        if (next >= MAX_LEVEL) {
            if (m) {
                if (next > L) {
                    m->crowFlg = 2;
                    m->crow_span = 0;
                } else {
                    m->crowFlg = 1;
                }
            }
            return true;
        }
        if (m)
            m->crowFlg = 0;
        return false;
    }
    // The cemetery changes no picture here: wispLv carries the level, and notifyWispFlg 1 marks a
    // rise that still has to be shown.
    if (locationNo == CEMETERY) {
        auto* c = dynamic_cast<Cemetary*>(myLocationMC);
        bgLoadedLv = next;
        if (c)
            c->wispLv = next;
        if (next > L) {
            if (c)
                c->notifyWispFlg = 1;
            return true;
        }
        return false;
    }
    if (next > L) {
        // Without a picture for the next level bgLoadedLv is left alone, so a later call tries
        // again.
        if (auto incoming = pics.getHaikei(locationNo, next)) {
            bgLoadedLv = next;
            myLocationMC->setMerge(pics.getHaikei(locationNo, L), incoming);
            return true;
        }
    }
    // No rise is due, so the saved level's picture is set by itself and nothing is announced.
    if (bgLoadedLv != L && next == L) {
        bgLoadedLv = L;
        myLocationMC->setMerge(pics.getHaikei(locationNo, L));
    }
    return false;
}

// Needs bgLoadedLv to hold the new level already, as checkBgChange leaves it. Saving that level
// makes it the next L, which keeps the same rise from being announced twice.
void LocationScene::announceLevel()
{
    openMonologue(main->pro->locationLvMasta.getSerifu(locationNo, bgLoadedLv));
    main->savedata->setNotifyChangeBgFlg(locationNo, bgLoadedLv);
    main->savedata->_save("LocationScene::ステージレベルの更新");
    lighter_touchable = false;
}

// Returns true while a rise is being shown and on the call that announces it. Three signals can
// drive it: mergeFlg for pictures, crowFlg for the mountain and notifyWispFlg for the cemetery.
// Each has a running value that opens the overlay and a finished value that closes it.
bool LocationScene::stepLevelNotice()
{
    LocationArea& f = *myLocationMC;
    if (f.mergeFlg == 1) {
        lighter_touchable = false;
        // Only an idle overlay is opened; once stepSeeingPop has moved the flag to 2, further
        // calls leave it there.
        if (seeingFlg == 0)
            seeingFlg = 1;
        return true;
    }
    if (f.mergeFlg == 2) {
        seeingFlg = 100;
        se(SoundMaster::SE_NOTIFY_BG_CHANGE);
        // Cleared before the announcement so that the finished merge is handled once.
        f.mergeFlg = 0;
        announceLevel();
        return true;
    }
    // Crow and wisp notices wait until the light is on, whereas a picture merge is handled above
    // in the dark as well.
    if (lightFlg != 1)
        return false;
    if (auto* m = dynamic_cast<Mountain*>(myLocationMC)) {
        if (m->crowFlg == 2) {
            if (seeingFlg == 0)
                seeingFlg = 1;
            lighter_touchable = false;
            return true;
        }
        if (m->crowFlg == 3) {
            // Moving from 3 to 4 retires the signal; left at 3, the line would be spoken again on
            // the next call.
            m->crowFlg = 4;
            announceLevel();
            se(SoundMaster::SE_NOTIFY_BG_CHANGE);
            seeingFlg = 100;
            return true;
        }
    }
    if (auto* c = dynamic_cast<Cemetary*>(myLocationMC)) {
        if (c->notifyWispFlg == 1) {
            if (seeingFlg == 0)
                seeingFlg = 1;
            lighter_touchable = false;
            return true;
        }
        if (c->notifyWispFlg == 2) {
            c->notifyWispFlg = 3;
            announceLevel();
            se(SoundMaster::SE_NOTIFY_BG_CHANGE);
            seeingFlg = 100;
            return true;
        }
    }
    return false;
}

// seeingFlg runs 0 idle, 1 open requested, 2 open, 100 close requested, 101 closing, then back to
// 0. The requests come from stepLevelNotice.
void LocationScene::stepSeeingPop()
{
    if (seeingFlg == 1) {
        se(SoundMaster::SE_TO_PLAY_SIDESTORY);
        seeing_pop->gotoAndPlay("startFrame");
        seeing_pop->setPosition(0, 0);
        seeing_pop->setVisible(true);
        // Visibility is stored in the order of interfaceObjects and restored by the same index, so
        // that list must keep its order while the overlay is up.
        mementoBoolArray.clear();
        for (plat::DisplayObject* o : interfaceObjects) {
            mementoBoolArray.push_back(o->visible());
            o->setVisible(false);
        }
        seeingFlg = 2;
    } else if (seeingFlg == 100) {
        if (main->soundMaster)
            main->soundMaster->stopSE(SoundMaster::SE_TO_PLAY_SIDESTORY);
        seeing_pop->gotoAndPlay("closeFrame");
        seeingFlg = 101;
    } else if (seeingFlg == 101 && seeing_pop->currentFrame() >= seeing_pop->totalFrames()) {
        seeingFlg = 0;
        seeing_pop->setVisible(false);
        seeing_pop->setX(PARKED_X);
        for (size_t i = 0; i < interfaceObjects.size() && i < mementoBoolArray.size(); ++i)
            interfaceObjects[i]->setVisible(mementoBoolArray[i]);
        // The field may have changed under the overlay: the hourglass and the prompt show
        // what it says now, not what they showed before.
        sand_animation_start_flg = -1;
        push_lightMC->setVisible(flashLight->visible() && lightFlg == 0);
        // The -1 set above matches neither hourglass state, so whichever branch applies writes the
        // visibility anew.
        applyFieldState();
    }
}

// --- the hourglass ------------------------------------------------------------------------------

void LocationScene::applyFieldState()
{
    // The flashlight and the hourglass exclude each other: the hourglass appears only while the
    // whole field is cooling. sand_animation_start_flg makes each switch happen once, so the clips
    // are not restarted on every call.
    if (!myLocationMC->isAllCooling()) {
        if (!flashLight->visible())
            flashLight->setVisible(true);
        if (sand_animation_start_flg != 0) {
            sand_clock->stop();
            sand_clock->setVisible(false);
            sand_det->stop();
            sand_det->setVisible(false);
            sand_animation_start_flg = 0;
        }
        cool_pop_denyFlg = 0;
        return;
    }
    if (flashLight->visible()) {
        flashLight->setVisible(false);
        push_lightMC->setVisible(false);
    }
    if (sand_animation_start_flg != 1) {
        sand_clock->setVisible(true);
        sand_clock->play();
        sand_det->setVisible(true);
        sand_det->play();
        sand_animation_start_flg = 1;
    }
}

// sand_clock_statsFlg 0 lets the sand run and 1 turns the glass over. The two alternate for as
// long as the hourglass is shown.
void LocationScene::stepSandClock()
{
    if (sand_animation_start_flg == 0)
        return;
    auto* level = sand_clock->findChild<plat::MovieClip>("_in._in");
    auto* falling = sand_clock->findChild<plat::MovieClip>("_in._in._in");
    if (sand_clock_statsFlg == 0) {
        // With a span of 5, four calls only count and the fifth moves the sand by one frame.
        if (++sand_cnt < SAND_STEP_SPAN)
            return;
        sand_cnt = 0;
        // The stream restarts only if the level could still move, so it stands still during the
        // turn.
        if (falling)
            falling->stop();
        if (level && level->currentFrame() < level->totalFrames()) {
            level->gotoAndStop(level->currentFrame() + 1);
            if (falling)
                falling->play();
        } else {
            // The turn is added to this starting angle.
            mr = sand_clock->rotation();
            sand_turned = 0;
            sand_clock_statsFlg = 1;
        }
        return;
    }
    sand_turned += SAND_TURN_STEP;
    sand_clock->setRotation(mr + sand_turned);
    // At 30 degrees a call, the sixth call completes the turn. The angle then snaps to 0 as the
    // level rewinds to frame 1, so the turned glass is shown as an upright, refilled one.
    if (sand_turned >= 180) {
        sand_clock->setRotation(0);
        if (level)
            level->gotoAndStop(1);
        if (falling)
            falling->play();
        sand_clock_statsFlg = 0;
    }
}

// applyFieldState starts the clock playing when it appears, so the first tap counts only after it
// has run to its last frame. Each accepted tap restarts it and thereby blocks taps for another
// run.
void LocationScene::tapSandClock()
{
    if (sand_clock->isPlaying())
        return;
    if (main->pro->checkIntercept())
        return;
    se(SoundMaster::SE_PUT_GLASS);
    myLocationMC->tapSandClock();
    sand_clock->gotoAndPlay(1);
    // The two lights take turns, so a new one can start without cutting off the one from the
    // previous tap.
    wisp_itr = wisp_itr == 1 ? 2 : 1;
    plat::MovieClip* light = wisp_itr == 1 ? sand_wisp1 : sand_wisp2;
    light->gotoAndPlay(2);
    light->setVisible(true);
}

// --- fog ---------------------------------------------------------------------------------------------

void LocationScene::stepFog()
{
    // The counter itself is capped, since each value names a label: with 5 steps, a count of 7
    // becomes 5.
    if (collecting_cnt > FOG_STEPS)
        collecting_cnt = FOG_STEPS;
    // Restarting only on a change lets the current segment play out and rest on the stop set in
    // layoutForDisplay.
    if (collecting_cnt == memento_apply_fog)
        return;
    memento_apply_fog = collecting_cnt;
    fogMC->setVisible(true);
    fogMC->gotoAndPlay("stepFrame" + std::to_string(collecting_cnt));
}

// --- the count balloon -----------------------------------------------------------------------------

void LocationScene::prepareFukidashi()
{
    // Must run before showFukidashi, which uses the text replacer and the icon bitmap created here
    // without checking them.
    auto* in = item_fukidashiMC->child<plat::MovieClip>("_in");
    stopAtSegmentEnds(in);
    itemRp = std::make_unique<TextReplace>(*item_fukidashiMC->child<plat::TextField>("_in._in.num_txt"));
    fukidashi_iconBmp = plat::Bitmap::create();
    auto* icons = item_fukidashiMC->child<plat::Container>("_in._in.icon_container");
    icons->removeChildren();
    icons->addChild(fukidashi_iconBmp);
}

void LocationScene::showFukidashi(int material)
{
    if (orderNo == 0 || !orderData)
        return;
    // Order slots count from 1; a lower result means the order does not ask for this material, and
    // no balloon appears.
    int p = orderData->checkContainOrderIndex(material);
    if (p < 1)
        return;
    OrderListContainer* slot = listMC->slot(p);
    // The slot lies inside the list, so its origin goes through stage coordinates into those of
    // the scene.
    plat::Point at = globalToLocal(slot->localToGlobal({0, 0}));
    // Half of each height sets the balloon below the slot: heights of 80 and 60 put it 70 below
    // the slot's origin.
    item_fukidashiMC->setPosition(at.x, at.y + slot->height() / 2 + item_fukidashiMC->height() / 2);

    Savedata& sd = *main->savedata;
    // RRR takes the amount in stock and GGG the amount the order asks for.
    itemRp->replace({{"RRR", MyUtil::Han2Zen(std::to_string(sd.getSozaiStock(material)))},
                     {"GGG", MyUtil::Han2Zen(std::to_string(orderData->getSozaiKosuu(p)))}});
    const auto& db = main->pro->sozaiDataBase;
    if (material >= 0 && static_cast<size_t>(material) < db.size())
        item_fukidashiMC->child<plat::TextField>("_in._in.name_txt")->setText(db[static_cast<size_t>(material)].getName());
    auto pic = main->bitmapDataMaster->getSozaiImageForHeader(material);
    fukidashi_iconBmp->setBitmapData(pic);
    // Centres the icon on its container's origin; a 64 by 48 picture goes to -32, -24.
    if (pic)
        fukidashi_iconBmp->setPosition(-pic->width() / 2.0, -pic->height() / 2.0);

    item_fukidashiMC->setVisible(true);
    item_fukidashiMC->child<plat::MovieClip>("_in")->gotoAndPlay("openFrame");
    fukidashi_statsFlg = 1;
    // Showing the balloon again while it is open restarts its full time.
    fukidashi_cnt = 0;
}

void LocationScene::stepFukidashi()
{
    if (fukidashi_statsFlg != 1)
        return;
    if (++fukidashi_cnt < FUKIDASHI_TIME)
        return;
    // Cleared before closing so that the closing segment is started only once.
    fukidashi_statsFlg = 0;
    item_fukidashiMC->child<plat::MovieClip>("_in")->gotoAndPlay("closeFrame");
}
