/*
 * Runs the play field from step to step: cooling times, the background cross-fade, and items that
 * fall, lie and fly away. A stage binds its clips first, then _init builds the bitmaps and
 * markers, and play_loop advances the field until _remove. Break times live in Savedata, and
 * updateCoolingTime derives from them the seconds that the labels show. A dropped item waits in
 * objArray; a pick-up moves it to collectTweenObjects, while collectItemIndex holds its material
 * for the scene to read.
 */
#include "game/field/LocationArea.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/field/ItemObject.h"
#include "game/frame/BitmapDataMaster.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/TextReplace.h"
#include "game/frame/Utility.h"
#include "platform/core/Clock.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenStep.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ITEMS_PER_SLOT = 5;
// An item that lands 200 pixels away falls for 200 * 0.15 / 20 = 1.5 seconds.
constexpr double FALL_SECONDS_PER_PIXEL = 0.15 / 20;
constexpr double FLIGHT_SECONDS = 0.5;
constexpr double FLIGHT_SCALE = 0.4;
constexpr double FLIGHT_BOW = 150;

void stopClip(plat::DisplayObject* o)
{
    if (auto* c = dynamic_cast<plat::MovieClip*>(o))
        c->stop();
}

} // namespace

LocationArea::LocationArea() = default;
LocationArea::~LocationArea() = default;

void LocationArea::toEnabledMC(plat::DisplayObject* mc)
{
    if (!mc)
        return;
    mc->setMouseEnabled(false);
    if (auto* c = dynamic_cast<plat::Container*>(mc))
        c->setMouseChildren(false);
}

// --- binding -------------------------------------------------------------------------

void LocationArea::registNokoriMC(plat::MovieClip* mc, int i)
{
    // The label clip and its text replacer are set together for a slot, so toCoolingFieldObject
    // tests only the clip before it uses both.
    nokoriMCs[i] = mc;
    toEnabledMC(mc);
    timeRps[i] = std::make_unique<TextReplace>(*mc->child<plat::TextField>("in_txt"));
}

void LocationArea::setSilhouetteMC(plat::DisplayObject* mc)
{
    silhouetteMC = mc;
    if (auto* c = dynamic_cast<plat::Container*>(mc))
        c->setMouseChildren(false);
    // The view flag may have been set before the clip was bound, so it is applied here as well as
    // in setViewSilhouetteFlg.
    if (silhouetteMC)
        silhouetteMC->setVisible(m_viewSilhouetteFlg == 1);
}

void LocationArea::setViewSilhouetteFlg(int flg)
{
    m_viewSilhouetteFlg = flg;
    if (silhouetteMC)
        silhouetteMC->setVisible(flg == 1);
}

void LocationArea::_tapSilhouette(MyEvent&) { tapSilhouetteFlg = 1; }

// Needs bgMC and all three dropFromObjects bound beforehand; kaikiMC may be null. main is taken
// first because the background picture and the marker symbols come through it.
void LocationArea::_init(FieldUser* user)
{
    main = Main::getInstance();
    savedata = main->savedata.get();
    myUser = user;

    for (int i = 1; i <= SLOTS; ++i) {
        objectStatsArray[i] = 0;
        nokoriSecArray[i] = 0;
    }
    for (auto& m : enableMarkerArray)
        m = nullptr;

    if (kaikiMC) {
        kaikiMC->setMouseChildren(false);
        kaikiMC->setVisible(false);
    }

    stopClip(bgMC);
    bgMC->removeChildren();
    bgBmp = plat::Bitmap::create();
    mergeBmp = plat::Bitmap::create();
    for (auto* b : {bgBmp.get(), mergeBmp.get()}) {
        b->setPosition(BG_X, BG_Y);
        b->setMouseEnabled(false);
    }
    // Added in this order, the incoming picture lies over the shown one and can fade in on top of
    // it. Both holders must exist before setMerge, which hands them their pixels.
    bgMC->addChild(bgBmp);
    bgMC->addChild(mergeBmp);
    setMerge(main->bitmapDataMaster->getHaikei(STAGE_INDEX, 1));

    for (int i = 1; i <= SLOTS; ++i)
        placeMarker(i);
    for (int i = 1; i <= SLOTS; ++i)
        if (auto* third = dropFromObjects[i]->findChild<plat::MovieClip>("_in._in._in"))
            third->stop();
}

// Creates the slot's marker on the first call and reuses it afterwards. The object must be a
// direct child of the field, because its child index decides where the marker goes.
void LocationArea::placeMarker(int i)
{
    plat::MovieClip* obj = dropFromObjects[i];
    if (!enableMarkerArray[i]) {
        auto m = plat::Ref<plat::MovieClip>(dynamic_cast<plat::MovieClip*>(main->host().createSymbol("EnableMarker").get()));
        if (!m)
            throw plat::DeveloperError("symbol 'EnableMarker': the marker must be a clip");
        m->setVisible(false);
        m->stop();
        toEnabledMC(m.get());
        enableMarkerArray[i] = m;
    }
    plat::Rect b = obj->getBounds(this);
    // The marker takes the object's x and the middle of its height: bounds that start at y = -100
    // with height 80 give y = -60.
    enableMarkerArray[i]->setPosition(obj->x(), b.y + b.height / 2);
    addChildAt(enableMarkerArray[i], getChildIndex(obj) + 1);
}

// --- the base step --------------------------------------------------------------------

bool LocationArea::play_loop()
{
    // The request only moves the stored break times of cooling objects; nokoriSecArray follows at
    // the next updateCoolingTime. Clearing the flag lets tapSandClock record a new request.
    if (decreaseFlg == 1) {
        for (int i = 1; i <= SLOTS; ++i)
            if (objectStatsArray[i] == 0)
                decreseCoolingTime(i, Pro::SHORTENING_SEC);
        decreaseFlg = 0;
    }
    sweepFlights();
    if (view_kaikimc_statsFlg == 1 && kaikiMC) {
        kaikiMC->setAlpha(kaikiMC->alpha() + KAIKI_FADE_STEP);
        // Adding 1/24 repeatedly may end a hair below 1, so the test leaves a tolerance and the
        // alpha is then set to exactly 1.
        if (kaikiMC->alpha() >= 1 - 1e-9) {
            kaikiMC->setAlpha(1);
            view_kaikimc_statsFlg = 0;
        }
    }
    for (int i = 1; i <= SLOTS; ++i)
        if (dropFromObjects[i])
            dropFromObjects[i]->setColorTransform(objectStatsArray[i] == 0 ? dark_ct : def_ct);
    // A step without light leaves the fade where it stands, and the field does not count as busy
    // because of it.
    if (myUser && myUser->fieldLightFlg() != 0 && mergeFlg == 1) {
        stepCrossFade();
        return true;
    }
    // This loop does not clear callExceptResultFlg or collectItemIndex, so the field reports busy
    // on each step until they are reset elsewhere.
    if (callExceptResultFlg != 0)
        return true;
    if (collectItemIndex != 0)
        return true;
    return false;
}

// --- cooling ----------------------------------------------------------------------------

bool LocationArea::isAllCooling() const
{
    for (int i = 1; i <= SLOTS; ++i)
        if (objectStatsArray[i] == 1)
            return false;
    return true;
}

int LocationArea::getMinimumCoolingTime() const
{
    int least = 9'999'999;
    // Cooling slots with 40, 90 and 60 seconds give 40. If one of them is active the result is 0,
    // whatever old figure its entry still holds.
    for (int i = 1; i <= SLOTS; ++i)
        least = std::min(least, objectStatsArray[i] == 1 ? 0 : nokoriSecArray[i]);
    return least;
}

void LocationArea::tapSandClock()
{
    if (decreaseFlg == 0)
        decreaseFlg = 1;
}

void LocationArea::decreseCoolingTime(int i, int sec)
{
    // Stored times are in milliseconds: sec = 600 moves the break back by 600,000, as if the
    // object had broken ten minutes earlier.
    savedata->setAreaObjectTime(STAGE_INDEX, i, savedata->getAreaObjectTime(STAGE_INDEX, i) - sec * 1000.0);
}

void LocationArea::updateCoolingTime()
{
    double now = static_cast<double>(plat::clock().wallMs());
    // An active slot keeps its old figure, which is why readers must look at objectStatsArray
    // before they trust the seconds.
    for (int i = 1; i <= SLOTS; ++i)
        if (objectStatsArray[i] != 1)
            nokoriSecArray[i] = std::max(0, savedata->calcCoolingTime(STAGE_INDEX, i, now));
}

// Starts the cooling. State 0 lets updateCoolingTime count the slot again; until that call
// nokoriSecArray still holds the earlier figure.
void LocationArea::brokenFieldObject(int i)
{
    savedata->setAreaObjectTime(STAGE_INDEX, i, static_cast<double>(plat::clock().wallMs()));
    objectStatsArray[i] = 0;
    if (auto& m = enableMarkerArray[i]) {
        m->setVisible(false);
        m->stop();
    }
    wait_repop_cnts[i] = 0;
}

void LocationArea::toCoolingFieldObject(plat::MovieClip* obj, int i)
{
    obj->setAlpha(1);
    if (auto& m = enableMarkerArray[i]; m && m->visible()) {
        m->setVisible(false);
        m->stop();
    }
    if (nokoriMCs[i]) {
        // The label shows what nokoriSecArray holds, so it is only as fresh as the last
        // updateCoolingTime.
        auto hms = MyUtil::secToArray(nokoriSecArray[i]);
        timeRps[i]->replace({{"HH", hms[0]}, {"MM", hms[1]}, {"SS", hms[2]}});
        nokoriMCs[i]->setVisible(true);
    }
}

void LocationArea::toActivateFieldObject(plat::MovieClip* obj, int i)
{
    objectStatsArray[i] = 1;
    if (auto& m = enableMarkerArray[i]) {
        m->setVisible(true);
        m->play();
    }
    obj->setAlpha(1);
    obj->setVisible(true);
    if (nokoriMCs[i])
        nokoriMCs[i]->setVisible(false);
}

// With 4 frames, a fraction of 1 shows frame 1, 0.5 stops at i = 2 and shows frame 3, and 0 shows
// frame 4, the last.
int LocationArea::syncMC(plat::MovieClip* mc, double fraction)
{
    int n = mc->totalFrames();
    for (int i = 1; i <= n; ++i) {
        // The small tolerance keeps a fraction that lies on a boundary from slipping into the next
        // step through rounding.
        if (fraction <= static_cast<double>(i) / n + 1e-12) {
            mc->gotoAndStop(n + 1 - i);
            return n + 1 - i;
        }
    }
    return 1;
}

void LocationArea::checkVarHP(int hp1, int hp2, int hp3)
{
    const int hp[SLOTS + 1] = {0, hp1, hp2, hp3};
    for (int i = 1; i <= SLOTS; ++i) {
        // Only differences reach the save state: after 5, 5, 5 a call with 5, 4, 5 writes slot 2
        // alone.
        if (hp[i] != hpMements[i]) {
            hpMements[i] = hp[i];
            savedata->setAreaObjectHP(STAGE_INDEX, i, hp[i]);
        }
    }
}

// --- shadows --------------------------------------------------------------------------------

void LocationArea::createBlackShadow(plat::DisplayObject* mc)
{
    // A clip gets one shadow, so a repeated call changes nothing. The weak reference to the owner
    // does not keep the clip alive.
    for (auto& s : shadowUser)
        if (s.owner.get() == mc)
            return;
    auto* clip = dynamic_cast<plat::MovieClip*>(mc);
    // The shadow takes its shape from frame 1, whichever frame was showing, and the clip stays
    // stopped there.
    if (clip)
        clip->gotoAndStop(1);
    plat::Rect b = mc->getBounds(mc);
    // Rounded up so that no part of a pixel is cut off, and at least 1: a width of 80.2 gives 81,
    // an empty clip 1.
    int w = std::max(1, static_cast<int>(std::ceil(b.width)));
    int h = std::max(1, static_cast<int>(std::ceil(b.height)));
    auto pixels = plat::BitmapData::create(w, h, true, 0x00000000);
    // The clip's top left corner is moved to the bitmap's (0, 0), and the position set below moves
    // it back. Bounds that start at (-40, -90) are drawn shifted by (40, 90), and the bitmap is
    // placed at (-40, -90).
    pixels->draw(*mc, plat::Matrix::translation(-b.x, -b.y));
    Shadow s;
    s.owner = plat::WeakRef<plat::DisplayObject>(mc);
    s.shadow = plat::Bitmap::create(pixels);
    s.shadow->setPosition(b.x, b.y);
    s.shadow->setColorTransform({SHADOW_TINT, SHADOW_TINT, SHADOW_TINT, 1, 0, 0, 0, 0});
    s.shadow->setVisible(false);
    s.shadow->setMouseEnabled(false);
    // Stages call this from their constructors, before _init has taken the application object.
    s.mask = Main::getInstance()->host().createSymbol("ShadowMask");
    plat::Rect mb = s.mask->getBounds(s.mask.get());
    if (mb.width > 0)
        s.mask->setScaleX(b.width / mb.width);
    if (mb.height > 0)
        s.mask->setScaleY(b.height / mb.height);
    s.mask->setPosition(b.x + b.width / 2, b.y);
    s.mask->setVisible(false);
    toEnabledMC(s.mask.get());
    // Kept from the bounds measured before the shadow and mask become children, so sync_shadows
    // has the clip's own height to scale from.
    s.height = b.height;
    if (auto* c = dynamic_cast<plat::Container*>(mc)) {
        c->addChild(s.shadow);
        c->addChild(s.mask);
    }
    s.shadow->setMask(s.mask);
    shadowUser.push_back(std::move(s));
}

double LocationArea::shadowShare(int remaining, int cool)
{
    // 30 of 120 seconds give 0.25, and 150 of 120 are held at 1.
    if (remaining <= 0)
        return 0;
    if (cool <= 0)
        return 1; // a clock set back with nothing to count down from: the whole shadow
    return std::clamp(static_cast<double>(remaining) / static_cast<double>(cool), 0.0, 1.0);
}

void LocationArea::sync_shadows(plat::DisplayObject* mc, int remaining, int cool)
{
    for (auto& s : shadowUser) {
        if (s.owner.get() != mc)
            continue;
        plat::Rect mb = s.mask->getBounds(s.mask.get());
        // With no time left the shadow is hidden and its mask returns to full height, instead of
        // the 0 that shadowShare would give.
        double share = remaining <= 0 ? 1.0 : shadowShare(remaining, cool);
        s.shadow->setVisible(remaining > 0);
        // The scale is computed afresh from the stored height, so repeated calls do not add up.
        // Height 200, share 0.25 and a mask 100 high give 0.5.
        if (mb.height > 0)
            s.mask->setScaleY(s.height * share / mb.height);
        return;
    }
}

plat::DisplayObject* LocationArea::shadowOf(plat::DisplayObject* mc) const
{
    for (auto& s : shadowUser)
        if (s.owner.get() == mc)
            return s.shadow.get();
    return nullptr;
}

plat::DisplayObject* LocationArea::shadowMaskOf(plat::DisplayObject* mc) const
{
    for (auto& s : shadowUser)
        if (s.owner.get() == mc)
            return s.mask.get();
    return nullptr;
}

// --- background -------------------------------------------------------------------------------

void LocationArea::setMerge(const plat::Ref<plat::BitmapData>& first, const plat::Ref<plat::BitmapData>& incoming)
{
    // The background shown is a copy, because stepCrossFade later writes the incoming picture into
    // bgBd and must not change first.
    if (first) {
        bgBd = plat::BitmapData::create(first->width(), first->height(), true, 0x00000000);
        bgBd->copyPixels(*first, first->rect(), {0, 0});
    } else {
        bgBd = nullptr;
    }
    origin_src = first;
    if (bgBmp)
        bgBmp->setBitmapData(bgBd);
    if (incoming) {
        merge_src = incoming;
        if (mergeBmp) {
            mergeBmp->setBitmapData(incoming);
            mergeBmp->setAlpha(0);
        }
        mergeFlg = 1;
    }
}

void LocationArea::stepCrossFade()
{
    mergeBmp->setAlpha(mergeBmp->alpha() + MERGE_STEP);
    if (mergeBmp->alpha() < 1 - 1e-9)
        return;
    if (merge_src) {
        // The copy needs a target of the same size as the incoming picture, so a buffer that
        // differs is replaced and handed to the holder.
        if (!bgBd || bgBd->width() != merge_src->width() || bgBd->height() != merge_src->height()) {
            bgBd = plat::BitmapData::create(merge_src->width(), merge_src->height(), true, 0x00000000);
            bgBmp->setBitmapData(bgBd);
        }
        bgBd->copyPixels(*merge_src, merge_src->rect(), {0, 0});
        // The pixels must be in bgBd before this, since the incoming picture is given up here.
        merge_src->dispose();
        merge_src = nullptr;
    }
    mergeBmp->setBitmapData(nullptr);
    // play_loop steps the fade only at 1, so 2 marks it as finished and keeps the emptied holder
    // from being stepped again.
    mergeFlg = 2;
}

// --- phenomenon clip and effects ---------------------------------------------------------------

void LocationArea::toViewKaikiMcForTap()
{
    // The clip starts transparent, and play_loop raises its alpha while view_kaikimc_statsFlg is
    // 1. The tap listener is registered at once, not after the fade.
    if (!kaikiMC)
        return;
    kaikiMC->setVisible(true);
    kaikiMC->gotoAndPlay(1);
    kaikiMC->setAlpha(0);
    view_kaikimc_statsFlg = 1;
    main->myClickManager->addEventListener(kaikiMC, [this](MyEvent& e) { _tapKaikiMC(e); });
    main->myClickManager->setDownMeido(kaikiMC, 0);
}

void LocationArea::_tapKaikiMC(MyEvent&)
{
    // The result is left to the scene: the flag makes play_loop report busy. The listener stays
    // registered until _remove.
    callExceptResultFlg = 1;
    if (kaikiMC) {
        kaikiMC->setVisible(false);
        kaikiMC->stop();
    }
}

void LocationArea::registTargetMCandTapMC(plat::DisplayObject* target, plat::MovieClip* effect)
{
    // Filed by name, not by address, so two targets of the same name share the effect registered
    // last. The effect takes no touches and so cannot block its target.
    regArray[target->name()] = effect;
    toEnabledMC(effect);
    effect->setVisible(false);
    effect->stop();
}

void LocationArea::callTapMC(plat::DisplayObject* target, plat::Point point)
{
    auto it = regArray.find(target->name());
    if (it == regArray.end() || !it->second)
        return;
    // The point must be in the coordinates of the effect's parent. A tap during a running effect
    // starts it again from frame 1.
    it->second->setPosition(point.x, point.y);
    it->second->setVisible(true);
    it->second->gotoAndPlay(1);
}

// --- items ----------------------------------------------------------------------------------------

void LocationArea::dropObject(int i)
{
    objectDropFlg = 1;
    plat::MovieClip* obj = dropFromObjects[i];
    plat::Rect b = obj->getBounds(this);
    double lx = obj->x() + MyUtil::xGetRandom(-drop_random_x, drop_random_x);
    double ly = b.bottom() + MyUtil::xGetRandom(0, drop_random_y);
    // The landing point is kept within fixed limits: an object at x = 200 with a random shift of
    // 150 would give 350 and lands at 280.
    lx = std::clamp(lx, -280.0, 280.0);
    ly = std::clamp(ly, -200.0, 200.0);

    int material = materialOf(i);
    auto item = ItemObject::create(material, main->bitmapDataMaster->getSozaiImage(material));
    item->setPosition(obj->x(), obj->y());
    addChild(item);
    double dist = Utility::_absXY({obj->x(), obj->y()}, {lx, ly});
    double secs = dist * FALL_SECONDS_PER_PIXEL;
    // Both tweens last equally long: y bounces at the end while x moves evenly, so the item drifts
    // sideways as it drops.
    item->myTween = main->host().tweens.play(plat::Tween::parallel({
        plat::Tween::to(item.get(), {.y = ly}, secs, plat::Ease::BounceOut),
        plat::Tween::to(item.get(), {.x = lx}, secs, plat::Ease::Linear),
    }), item.get());

    // Counted before the new item joins objArray. Items are appended, so the first match is the
    // slot's oldest; with five lying it is taken off and the slot ends at five again.
    int lying = 0, largest = 1;
    plat::Ref<ItemObject> oldest;
    for (auto& o : objArray) {
        if (o->myKey != i)
            continue;
        if (!oldest)
            oldest = o;
        ++lying;
        largest = std::max(largest, o->iSubKey);
    }
    if (lying >= ITEMS_PER_SLOT && oldest) {
        // The local reference keeps the item alive after its removal, so its banked mark can still
        // be read below.
        removeItem(oldest, true);
        if (myUser && oldest->banked)
            myUser->countPickUp(); // in the stock since it was banked; the visit still counts it
        else if (myUser)
            myUser->toCollect(material);
    }

    item->myKey = i;
    // Slot and serial must be unique together among lying items, because tapObject finds an item
    // by that pair. The first item gets 2; with 3, 4 and 6 lying, the next gets 7.
    item->iSubKey = largest + 1;
    objArray.push_back(item);
    MyClickManager& taps = *main->myClickManager;
    taps.addEventListenerOver(item.get(), [this](MyEvent& e) { tapObject(e); });
    taps.setKey(item.get(), i);
    taps.setKeySUB(item.get(), item->iSubKey);
}

// The argument may be an element of objArray itself, as when _remove passes front(). The erase
// must stay last, because afterwards the reference no longer names this item.
void LocationArea::removeItem(const plat::Ref<ItemObject>& item, bool unregister)
{
    if (unregister && main)
        main->myClickManager->removeEventListener(item.get());
    item->removeFromParent();
    item->_remove();
    auto it = std::find(objArray.begin(), objArray.end(), item);
    if (it != objArray.end())
        objArray.erase(it);
}

void LocationArea::tapObject(MyEvent& e)
{
    if (main->pro->checkIntercept())
        return;
    // One pick-up waits at a time: collectItemIndex holds a single material, and a second would
    // overwrite it before the scene has read it.
    if (collectItemIndex != 0)
        return;
    int key = main->myClickManager->getKey(e);
    int sub = main->myClickManager->getKeySUB(e);
    auto it = std::find_if(objArray.begin(), objArray.end(), [&](auto& o) { return o->myKey == key && o->iSubKey == sub; });
    if (it == objArray.end())
        return;
    plat::Ref<ItemObject> item = *it;
    // The listener is registered while the item still falls, so touches during the fall have to be
    // turned away here.
    if (item->myTween.isPlaying())
        return;
    // Leaving the tap layer and objArray before the flight keeps the item from being picked up
    // twice, pushed out or banked as a lying one. bankItems still covers it through the two
    // collect fields.
    main->myClickManager->removeEventListener(item.get());
    objArray.erase(it);
    collectItemIndex = item->material();
    collectItemBanked = item->banked;
    startFlight(item);
}

void LocationArea::startFlight(const plat::Ref<ItemObject>& item)
{
    if (std::find(collectTweenObjects.begin(), collectTweenObjects.end(), item) != collectTweenObjects.end())
        return;
    collectTweenObjects.push_back(item);

    // The flight goes to the matching slot of the current order, or to the bag button when the
    // material is not in the order or the slot is missing.
    plat::DisplayObject* target = nullptr;
    if (const OrderData* order = main->pro->getOrder(savedata->orderNo()))
        if (int p = order->checkContainOrderIndex(item->material()); p >= 1 && myUser)
            target = myUser->fieldOrderSlot(p);
    if (!target && myUser)
        target = myUser->fieldBagButton();
    plat::Point end{item->x(), item->y()};
    // The target lives in another clip, so its origin is taken to global coordinates and then into
    // the field's.
    if (target)
        end = globalToLocal(target->localToGlobal({0, 0}));
    plat::Point control{(item->x() + end.x) / 2, (item->y() + end.y) / 2};
    // The curve bows against the vertical direction of travel. From (0, 100) to (200, -500) the
    // midpoint is (100, -200), and the control point moves down to (100, -50).
    control.y += end.y > item->y() ? -FLIGHT_BOW : FLIGHT_BOW;
    item->collectTween = main->host().tweens.play(plat::Tween::parallel({
        plat::Tween::bezier(item.get(), control, end, FLIGHT_SECONDS),
        plat::Tween::to(item.get(), plat::TweenProps::scale(FLIGHT_SCALE), FLIGHT_SECONDS),
    }), item.get());
}

void LocationArea::sweepFlights()
{
    // The counter lets only every second step through, so a finished item may stay one step
    // longer.
    if (++tw_endCheck_cnt <= 1)
        return;
    tw_endCheck_cnt = 0;
    // Walking backwards, an erase shifts only entries already visited.
    for (size_t k = collectTweenObjects.size(); k-- > 0;) {
        plat::Ref<ItemObject> item = collectTweenObjects[k];
        if (item->collectTween.isPlaying())
            continue;
        item->_remove();
        item->removeFromParent();
        collectTweenObjects.erase(collectTweenObjects.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

int LocationArea::getActiveItemObjectIndex()
{
    if (objArray.empty())
        return 0;
    plat::Ref<ItemObject> oldest = objArray.front();
    // Read before the removal. A caller that needs the banked mark must ask isOldestItemBanked
    // first, since another item is at the front afterwards.
    int material = oldest->material();
    removeItem(oldest, true);
    return material;
}

bool LocationArea::isOldestItemBanked() const { return !objArray.empty() && objArray.front()->banked; }

std::vector<int> LocationArea::bankItems()
{
    std::vector<int> materials;
    // A pick-up that waits for its credit is no longer in objArray, so it is handled apart. With
    // material 4 waiting and lying items 4 (banked) and 5, the result is {4, 5}; a second call
    // returns nothing.
    if (collectItemIndex != 0 && !collectItemBanked) {
        materials.push_back(collectItemIndex);
        collectItemBanked = true;
    }
    for (auto& item : objArray)
        if (!item->banked) {
            item->banked = true;
            materials.push_back(item->material());
        }
    return materials;
}

// --- removal ------------------------------------------------------------------------------------------

void LocationArea::_remove()
{
    // main is null if _init has not run, and then there are no listeners to take off through it.
    MyClickManager* taps = main ? main->myClickManager.get() : nullptr;
    if (silhouetteMC && taps)
        taps->removeEventListener(silhouetteMC);
    silhouetteMC = nullptr;
    if (kaikiMC && taps)
        taps->removeEventListener(kaikiMC);
    kaikiMC = nullptr;
    for (auto& o : dropFromObjects)
        o = nullptr;
    // Flights are cut short without any credit, so a material still in collectItemIndex must have
    // been read before.
    for (auto& item : collectTweenObjects) {
        if (item->collectTween.isPlaying())
            item->collectTween.stop();
        item->_remove();
        item->removeFromParent();
    }
    collectTweenObjects.clear();
    for (auto* b : {bgBmp.get(), mergeBmp.get()})
        if (b) {
            b->setBitmapData(nullptr);
            b->removeFromParent();
        }
    bgBmp = mergeBmp = nullptr;
    for (auto* d : {&bgBd, &origin_src, &merge_src}) {
        if (*d)
            (*d)->dispose();
        *d = nullptr;
    }
    for (auto& s : shadowUser) {
        // The mask is detached from the shadow before both leave the clip, so neither still refers
        // to the other.
        s.shadow->setMask(nullptr);
        s.shadow->removeFromParent();
        s.mask->removeFromParent();
    }
    shadowUser.clear();
    regArray.clear();
    for (auto& t : timeRps)
        t = nullptr;
    for (auto& m : enableMarkerArray) {
        if (m) {
            m->stop();
            m->removeFromParent();
        }
        m = nullptr;
    }
    // removeItem reaches the tap layer through main, so main may be cleared only after this loop.
    while (!objArray.empty())
        removeItem(objArray.front(), true);
    main = nullptr;
    savedata = nullptr;
    myUser = nullptr;
    bgMC = nullptr;
}
