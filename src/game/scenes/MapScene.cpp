/*
 * Runs the village map by separating input from action. Taps on locations, list slots, bag,
 * settings and the way back only leave a flag, and play_loop picks the flags up each frame through
 * my_loop, which acts on one at a time. While something is open or starting, busy makes the
 * handlers ignore taps and keeps the map from moving. _start and _fukki register the listeners and
 * start the drag; _taiki and _remove undo both, but only _remove discards the drag object.
 */
#include "game/scenes/MapScene.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SceneController.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/Utility.h"
#include "game/scenes/MustItemList.h"
#include "game/scenes/OrderListContainer.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"

#include <string>

namespace {

// These four shortcuts dereference without a check, so they need a running Main with its services
// in place; the constructor tests for Main before it relies on them.
Main& app() { return *Main::getInstance(); }
Savedata& save() { return *app().savedata; }
Pro& pro() { return *app().pro; }
SoundMaster& sound() { return *app().soundMaster; }

// The map's place in the phenomenon table, and the frame of the picture clip that shows the well.
constexpr int MAP_PLACE = 99;
constexpr int WELL_FRAME = 98;

} // namespace

// Without a Main only the child pointers and the drag object are set up; layout, list, lock states
// and marks are skipped.
MapScene::MapScene()
    : mapMC(child<plat::MovieClip>("mapMC"))
    , omu_btn(child<plat::MovieClip>("mapMC.omu_btn"))
    , back_btn(child("back_btn"))
    , bag_btn(child("bag_btn"))
    , setting_btn(child("setting_btn"))
    , jisha_btn(child("jisha_btn"))
    , listMC(child<MustItemList>("listMC"))
{
    // Locations count from 1, so index 0 of the array stays null and a location number serves
    // directly as index.
    for (int n = 1; n <= AREA_NUMS; ++n)
        m_areaBtns[static_cast<size_t>(n)] = child<plat::MovieClip>("mapMC.area_btn" + std::to_string(n));
    for (const char* name : {"_bg", "shadowMC"}) {
        plat::DisplayObject* o = child(name);
        o->setMouseEnabled(false);
        if (auto* c = dynamic_cast<plat::Container*>(o))
            c->setMouseChildren(false);
    }
    m_drag = std::make_unique<MoveMC>(mapMC, mapMC);
    Main* m = Main::getInstance();
    if (!m)
        return;
    m->soundMaster->stopBGM();
    double half = m->pro->displayDifferHeight / 2;
    for (plat::DisplayObject* down : {back_btn, bag_btn})
        down->setY(down->y() + half);
    for (plat::DisplayObject* up : {setting_btn, jisha_btn, static_cast<plat::DisplayObject*>(listMC)})
        up->setY(up->y() - half);
    reloadList();
    for (int n = 1; n <= AREA_NUMS; ++n) {
        plat::MovieClip* b = m_areaBtns[static_cast<size_t>(n)];
        // 0 means locked, which darkens the button and makes addTaps leave it out; 1 earns a NEW
        // mark in setNewMarks.
        areaStatsArray[static_cast<size_t>(n)] = m->savedata->getAreaKaihouLogs(n);
        b->gotoAndStop(n);
        b->setColorTransform(areaStatsArray[static_cast<size_t>(n)] == 0 ? dark_ct : def_ct);
    }
    omu_btn->gotoAndStop(WELL_FRAME);
    omu_btn->child("markMC")->setVisible(false); // the well wants nothing
    setNewMarks();
}

MapScene::~MapScene() = default;

void MapScene::reloadList() { pro().reload_listMC(*listMC); }

// --- marks ------------------------------------------------------------------------------

void MapScene::removeNewMarks()
{
    for (auto& mark : m_newMarks)
        mark->removeFromParent();
    m_newMarks.clear();
}

void MapScene::setNewMarks()
{
    // The marks are rebuilt on each return to the map; without this the old ones would pile up
    // underneath.
    removeNewMarks();
    for (int n = 1; n <= AREA_NUMS; ++n) {
        if (save().getAreaKaihouLogs(n) != 1)
            continue;
        plat::MovieClip* b = m_areaBtns[static_cast<size_t>(n)];
        plat::Ref<plat::DisplayObject> mark = app().host().createSymbol("NewMark");
        // The mark takes no mouse input, so it cannot catch a press meant for the map or a button.
        mark->setMouseEnabled(false);
        if (auto* c = dynamic_cast<plat::Container*>(mark.get()))
            c->setMouseChildren(false);
        // Sits up and to the left of the button: for a button at 200, 300 and a mark of 40 by 20
        // this gives 170, 280.
        mark->setPosition(b->x() - mark->width() / 2 - 10, b->y() - mark->height() / 2 - 10);
        // As a child of the map the mark travels with it when dragged.
        mapMC->addChild(mark);
        m_newMarks.push_back(mark);
    }
}

void MapScene::setWantedMarks()
{
    Savedata& sd = save();
    // With no open order this is null, the slot loop never runs and every wanted mark is hidden.
    const OrderData* order = pro().getOrder(sd.orderNo());
    for (int n = 1; n <= AREA_NUMS; ++n) {
        bool wanted = false;
        for (int slot = 1; order && slot <= OrderData::SLOTS && !wanted; ++slot) {
            int material = order->getSozaiIndex(slot);
            // A location is wanted when a filled order slot names a material it can yield and the
            // necessary amount is not yet reached. Empty slots fail the first test before any
            // lookup, and the first match ends the search.
            wanted = material > 0 && pro().getLocateData(n).checkContainPopList(material) &&
                     sd.checkItemNecessaryAmount(material) == 0;
        }
        containOrderItemAreaFlg[static_cast<size_t>(n)] = wanted ? 1 : 0;
        m_areaBtns[static_cast<size_t>(n)]->child("markMC")->setVisible(wanted);
    }
}

// --- start and taps -----------------------------------------------------------------------

void MapScene::_start()
{
    sound().playBGM("mapbgm");
    addTaps();
    app().ad_fotter->_start();
    m_drag->moveStart();
    save().checkTapFlg(); // touches made before the map do not count
    setWantedMarks();
}

bool MapScene::canEnterLocation() const { return app().sceneController->canBuild("LocationScene"); }

void MapScene::addTaps()
{
    // The flag keeps the frame listener from being added twice; _taiki and _remove clear it so
    // that addTaps can attach it again.
    if (!m_loopAttached) {
        addEventListener(plat::EventType::ENTER_FRAME, this, &MapScene::play_loop);
        m_loopAttached = true;
    }
    MyClickManager& taps = *app().myClickManager;
    // The handlers capture this; _remove and _taiki unregister them before the scene can go.
    auto back = [this](MyEvent&) {
        if (busy)
            return;
        sound().playSE("putglass");
        backBtnFlg = 1;
    };
    taps.addEventListener(back_btn, back);
    taps.addEventListener(omu_btn, back);
    taps.addEventListener(setting_btn, [this](MyEvent&) {
        if (busy)
            return;
        sound().playSE("putglass");
        tapSettingFlg = 1;
    });
    taps.addEventListener(jisha_btn, [this](MyEvent&) {
        if (busy)
            return;
        sound().playSE("putglass");
        // Unlike the other buttons this one calls Main straight away and leaves no flag for
        // my_loop.
        app()._jisha_btn();
    });
    taps.addEventListener(bag_btn, [this](MyEvent&) {
        if (busy)
            return;
        sound().playSE("open_bag");
        tapBagBtnFlg = 1;
    });
    for (int n = 1; n <= AREA_NUMS; ++n) {
        if (areaStatsArray[static_cast<size_t>(n)] == 0)
            continue; // a locked location takes no tap
        plat::MovieClip* b = m_areaBtns[static_cast<size_t>(n)];
        b->setMouseChildren(false);
        taps.addEventListenerDownUp(
            b,
            [this, b](MyEvent& e) {
                memento_d = app().myClickManager->getKey(e);
                // The point is kept in stage coordinates because the button moves along with a
                // dragged map; in local coordinates a drag would look like no movement at all.
                plat::Point p = b->localToGlobal({e.localX, e.localY});
                memento_x = p.x;
                memento_y = p.y;
                dt = plat::clock().sinceStartMs();
            },
            [this, b](MyEvent& e) {
                if (busy)
                    return;
                // Press and release must carry the same key. A release after 120 ms and 30 units
                // away enters the location; one after 200 ms, or 60 units away, is dropped.
                int key = app().myClickManager->getKey(e);
                plat::Point release = b->localToGlobal({e.localX, e.localY});
                // A release after a drag of the map is not a tap.
                if (key != memento_d || key < 1 || key > AREA_NUMS || areaStatsArray[static_cast<size_t>(key)] == 0 ||
                    plat::clock().sinceStartMs() - dt > TAP_MAX_MS || Utility::_absXY({memento_x, memento_y}, release) > TAP_MAX_DISTANCE)
                    return;
                if (!canEnterLocation()) {
                    plat::trace("★ERROR:MapScene: LocationScene is not part of the game yet; location " + std::to_string(key) +
                                " cannot be entered");
                    return;
                }
                sound().playSE("putglass");
                tapAreaFlg = key;
            });
        // This number is what getKey returns in both handlers, so it must be the location number.
        taps.setKey(b, n);
    }
    for (int i = 1; i <= MustItemList::SLOTS; ++i) {
        OrderListContainer* slot = listMC->slot(i);
        slot->setMouseChildren(false);
        taps.addEventListener(slot, [this](MyEvent& e) {
            if (busy)
                return;
            int key = app().myClickManager->getKey(e);
            const OrderData* order = pro().getOrder(save().orderNo());
            // An empty slot shows no material and has nothing to tell.
            if (!order || order->getSozaiIndex(key) <= 0)
                return;
            sound().playSE("putglass");
            tapListFlg = key;
        });
        taps.setKey(slot, i);
    }
}

// --- the per-frame loop ---------------------------------------------------------------------

void MapScene::play_loop(plat::Event&)
{
    // my_loop goes first, so open pop-ups and pending taps take precedence over a phenomenon.
    Savedata& sd = save();
    busy = my_loop();
    if (!busy && sd.regist_kaikiNo != 0) {
        // A registered phenomenon starts here if its place is 0 or the map, and only after a
        // touch. Its number is cleared only once it has really started; otherwise it stays
        // registered for a later attempt.
        int place = pro().getKaikiMasta(sd.regist_kaikiNo).getHasseiAreaNo();
        if ((place == 0 || place == MAP_PLACE) && sd.checkTapFlg() && callExcept(sd.regist_kaikiNo)) {
            sd.regist_kaikiNo = 0;
            busy = true;
        }
    }
    if (!busy && pro().interceptFlg == 1) {
        // Taking the last entry of the shuffled list is a random pick.
        std::vector<int> candidates = Utility::shuffle(pro().getKaikiHasseiArray(MAP_PLACE));
        if (!candidates.empty() && callExcept(candidates.back()))
            busy = true;
    }
    // Cleared every frame, so a request that arrives while the map is busy is dropped and not kept
    // for later.
    pro().interceptFlg = 0;
    if (busy || !m_drag)
        return;
    m_drag->moveLoop();
    // Has to follow the drag step, which may have carried the map past its limits.
    clampMap();
}

// Treats the map's y as its vertical centre. A height of 1400 allows y from 360 to 600: below 360
// the lower edge would rise above 1060, above 600 the upper edge would sink below -100.
void MapScene::clampMap()
{
    double h = mapMC->height();
    if (mapMC->y() + h / 2 < MAP_BOTTOM)
        mapMC->setY(MAP_BOTTOM - h / 2);
    if (mapMC->y() - h / 2 > MAP_TOP)
        mapMC->setY(MAP_TOP + h / 2);
    // Resetting x on each pass leaves only vertical dragging.
    mapMC->setX(MAP_X);
}

bool MapScene::my_loop()
{
    using S = ScenePop::Step;
    // The order is the priority: full-screen displays and open pop-ups hold the map before any tap
    // flag is looked at. A flag waits while they are up, and true means the frame is taken.
    Main& m = app();
    Savedata& sd = save();
    if (m.adManager->_is_disp_interAdMC() || m.adManager->_is_disp_jishaZengamen())
        return true;
    if (settingPop.step() == S::Open)
        return true;
    if (stepExceptPlayer())
        return true;
    // Asked before the bag's own step; the frame counts as taken even if phenomenon 4 does not
    // start.
    if (takeBagPhenomenon()) {
        callExcept(4);
        return true;
    }
    if (bagPop.step() == S::Open)
        return true;
    if (orderDetailPop.step() == S::Open)
        return true;
    if (tapAreaFlg != 0) {
        m.selectLocateNo = tapAreaFlg;
        // The map is only held while the location is open, so a flag left set would send the
        // player straight back in on return.
        tapAreaFlg = 0;
        m.sceneController->addScene("LocationScene");
        return true;
    }
    if (backBtnFlg == 1) {
        backBtnFlg = 0;
        m.sceneController->toScene("GameScene");
        return true;
    }
    if (tapBagBtnFlg == 1) {
        tapBagBtnFlg = 0;
        bagPop.opened(openBag());
        return true;
    }
    if (tapSettingFlg == 1) {
        tapSettingFlg = 0;
        settingPop.opened(openSettings());
        return true;
    }
    if (tapListFlg != 0) {
        int slot = tapListFlg;
        tapListFlg = 0;
        const OrderData* order = pro().getOrder(sd.orderNo());
        // The order is read again because it is looked up by number here, not carried over from
        // the tap; with nothing in the slot the frame stays free.
        if (!order || order->getSozaiIndex(slot) <= 0)
            return false;
        orderDetailPop.opened(openOrderDetail(sd.orderNo(), slot));
        return true;
    }
    return false;
}

// Nothing is logged or saved unless the player really started. The log moves only from 0 to 1, so
// a higher value already there survives.
bool MapScene::callExcept(int kaiki)
{
    if (!startExceptPlayer(kaiki)) {
        plat::trace("MapScene: phenomenon " + std::to_string(kaiki) + " skipped: the phenomenon player is not part of the game yet");
        return false;
    }
    Savedata& sd = save();
    if (sd.getKaikiLog(kaiki) == 0)
        sd.setKaikiLog(kaiki, 1);
    sd._save("MapScene::怪奇現象の発生ログをセーブ");
    return true;
}

// --- lifecycle --------------------------------------------------------------------------------

void MapScene::_taiki()
{
    // Stops frames, taps and dragging but keeps the drag object and the marks, since _fukki
    // resumes with them.
    removeEventListener(plat::EventType::ENTER_FRAME, this, &MapScene::play_loop);
    m_loopAttached = false;
    app().myClickManager->removeEventListenerAll(this);
    m_drag->moveStop();
}

// Rebuilds what may have changed during the absence: the list, the wanted marks and the NEW marks.
// The lock states read by the constructor are kept.
void MapScene::_fukki()
{
    sound().playBGM("mapbgm");
    addTaps();
    m_drag->moveStart();
    reloadList();
    app().ad_fotter->_start();
    setWantedMarks();
    setNewMarks();
}

void MapScene::_remove()
{
    Main& m = app();
    removeEventListener(plat::EventType::ENTER_FRAME, this, &MapScene::play_loop);
    m_loopAttached = false;
    m.myClickManager->removeEventListenerAll(this);
    m.adManager->_adStopAll();
    sound().stopBGM();
    if (m_drag) {
        m_drag->moveStop();
        // play_loop tests for this null before it moves the map.
        m_drag.reset();
    }
}

void MapScene::_delete()
{
    removeNewMarks();
    app().releaseSharedPops(this);
    listMC->_remove();
}

void MapScene::_chudan() { passExceptPlayer(true); }
void MapScene::_active() { passExceptPlayer(false); }
