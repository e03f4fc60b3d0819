/*
 * Runs a visit to a location from one frame handler. Most tap handlers only set a flag; play_loop
 * first calls my_loop, which goes through open pop-ups, pending flags and the stage in a fixed
 * order of priority and returns true as soon as one of them holds the scene. That result, busy,
 * gates the level check, replays, random phenomena and the cooling notice. Picked-up materials
 * pass from the stage's collectItemIndex into Savedata, and a banked mark keeps one credited early
 * from being credited twice. The constructor builds the stage, _start attaches the listener and
 * taps, and _remove has to run before _delete because it still reads the stage.
 */
#include "game/scenes/LocationScene.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/field/LocationArea.h"
#include "game/field/stages/Cemetary.h"
#include "game/field/stages/CycleStage.h"
#include "game/field/stages/StageTable.h"
#include "game/frame/Main.h"
#include "game/phenomena/Except_pop.h"
#include "game/popups/Bag_pop.h"
#include "game/popups/Cooling_pop.h"
#include "game/popups/Dokuhaku_pop.h"
#include "game/popups/FindItem_pop.h"
#include "game/popups/Hint_pop.h"
#include "game/popups/MuraHint_pop.h"
#include "game/popups/Order_Detail_pop.h"
#include "game/popups/Setting_pop.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SceneController.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/TextReplace.h"
#include "game/frame/Utility.h"
#include "game/scenes/Hannya.h"
#include "game/scenes/MustItemList.h"
#include "game/scenes/OrderListContainer.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"
#include "platform/core/Error.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/render/Bitmap.h"
#include "platform/symbols/SymbolLibrary.h"

#include <algorithm>

namespace {

void se(const char* id)
{
    // Silent without an application object or a sound master, so tap handlers need no check of
    // their own.
    if (Main* m = Main::getInstance(); m && m->soundMaster)
        m->soundMaster->playSE(id);
}

/** A shared pop-up of the application object, or null while the library has no art (or class) for it. */
template <class T> T* sharedPop(Main& m, const char* symbol, Base_pop* (Main::*get)())
{
    // The symbol is looked up before the getter runs, so the getter is not called at all for a
    // pop-up whose art is absent. A null result makes the open... operations report false.
    auto* lib = dynamic_cast<plat::SymbolLibrary*>(m.host().symbols);
    if (!lib || !lib->has(symbol))
        return nullptr;
    return dynamic_cast<T*>((m.*get)());
}

} // namespace

std::string LocationScene::musicOf(int location)
{
    return "location" + std::to_string(isLocationNo(location) ? location : 1);
}

// Example: with {5, 3, 8}, where only 3 is unseen and none reacts to light, 8 is passed over and 3
// is returned. With {3, 5, 8}, 8 uses up the one pass and 5 is returned although 3 is still
// unseen.
int LocationScene::chooseKaiki(const std::vector<int>& shuffled, const std::function<int(int)>& logState,
                               const std::function<bool(int)>& lightReactive, bool lightReady)
{
    // Light-reactive candidates count here even when the light is off. With {3, 5}, 3 unseen but
    // light-reactive and 5 seen, a dark scene passes over 5, skips 3 and ends with 0.
    bool new_exist = std::any_of(shuffled.begin(), shuffled.end(), [&](int k) { return logState(k) == 0; });
    // The test comes before the decrement, so the unsigned index never wraps inside the body and
    // an empty list falls through to 0.
    for (size_t i = shuffled.size(); i-- > 0;) {
        int k = shuffled[i];
        if (lightReactive(k) && !lightReady)
            continue;
        if (new_exist && logState(k) != 0) {
            new_exist = false;
            continue;
        }
        return k;
    }
    return 0;
}

// The application object, its save data and its order table must exist before a scene is built;
// they are used here without a null check.
LocationScene::LocationScene() : main(Main::getInstance())
{
    locationNo = main->selectLocateNo;
    if (!isLocationNo(locationNo)) {
        // Callers check the number first; one that slips through gets the shrine's stage and books,
        // so no accessor of a location's tables ever sees a number outside them.
        plat::trace("★ERROR:場所番号" + std::to_string(locationNo) + "のロケーションはない（1〜10のみ）。神社として開く");
        // The music is fixed before locationNo is overwritten. For 12 this stores "location1";
        // taken afterwards it would be the shrine's "location9".
        m_music = musicOf(locationNo);
        locationNo = SHRINE;
    }

    _bg = child<plat::Container>("_bg");
    back_btn = child("back_btn");
    bag_btn = child("bag_btn");
    setting_btn = child("setting_btn");
    jisha_btn = child("jisha_btn");
    listMC = child<MustItemList>("listMC");
    flashLight = child<plat::MovieClip>("flashLight");
    in_Light = flashLight->child("in_Light");
    push_lightMC = child<plat::MovieClip>("push_lightMC");
    darknessMC = child("darknessMC");
    fogMC = child<plat::MovieClip>("fogMC");
    sand_clock = child<plat::MovieClip>("sand_clock");
    sand_det = child<plat::MovieClip>("sand_det");
    sand_wisp1 = child<plat::MovieClip>("sand_wisp1");
    sand_wisp2 = child<plat::MovieClip>("sand_wisp2");
    item_fukidashiMC = child<plat::MovieClip>("item_fukidashiMC");
    seeing_pop = child<plat::MovieClip>("seeing_pop");
    hannyaMC = child<Hannya>("hannyaMC");

    // 1.
    interfaceObjects = {jisha_btn, listMC, setting_btn, item_fukidashiMC, push_lightMC, sand_det, sand_clock, bag_btn, back_btn};
    LocationArea::toEnabledMC(fogMC);
    fogMC->stop();
    fogMC->setVisible(false);
    LocationArea::toEnabledMC(sand_det);
    LocationArea::toEnabledMC(push_lightMC);
    LocationArea::toEnabledMC(item_fukidashiMC);
    item_fukidashiMC->setVisible(false);
    sand_clock->setMouseChildren(false);
    LocationArea::toEnabledMC(seeing_pop);
    // The art's night shade over the field, if it has one, never takes a touch.
    LocationArea::toEnabledMC(findChild("vignette"));
    // The torch's beam is light over the field, not part of the switch: items lying in it take the touch.
    LocationArea::toEnabledMC(in_Light);
    if (main->soundMaster)
        main->soundMaster->stopBGM();
    // 2.
    layoutForDisplay();
    makeNotices();
    // 3.
    orderNo = main->savedata->orderNo();
    orderData = main->pro->getOrder(orderNo);
    // 4.
    _bg->removeChildren();
    // m_stageRef owns the stage and myLocationMC is a plain pointer to the same object, so the two
    // are set and cleared together.
    m_stageRef = main->host().createSymbol(StageTable::className(locationNo));
    myLocationMC = dynamic_cast<LocationArea*>(m_stageRef.get());
    if (!myLocationMC)
        throw plat::DeveloperError("symbol '" + StageTable::className(locationNo) + "': a stage's class must derive from LocationArea");
    if (m_stageRef->name().empty())
        m_stageRef->setName(StageTable::className(locationNo)); // input scripts reach it by path
    myLocationMC->_init(this);
    _bg->addChild(m_stageRef);
    // 5.
    myLocationMC->setViewSilhouetteFlg(MyUtil::xGetRandom(1, Pro::SILHOUETTE_HASSEI_BUNBO) == 1 ? 1 : 0);
    // 6.
    wispContainer = plat::Container::create();
    wispContainer->setName("wispContainer");
    wispContainer->setMouseEnabled(false);
    wispContainer->setMouseChildren(false);
    // One index above the darkness, so the wisps are drawn over it and are not dimmed. Mouse input
    // is off for the layer and its children, so touches pass to what lies below.
    addChildAt(wispContainer, getChildIndex(darknessMC) + 1);
    // The stage gets a plain pointer; the scene keeps the reference that holds the layer alive
    // until _delete.
    if (auto* c = dynamic_cast<Cemetary*>(myLocationMC))
        c->wispContainer = wispContainer.get();
    // 7.
    prepareFukidashi();
    // 8.
    qualifiedFlg = orderNo != 0 && main->savedata->checkOrderQualified() ? 2 : 0;
    // 9.
    main->pro->reload_listMC(*listMC);
    checkBgChange();
}

// Defined here, where TextReplace is a complete type; the header only forward-declares it and
// holds it in a unique_ptr, whose destructor needs the full class.
LocationScene::~LocationScene() = default;

// Null when the current stage is of another kind, or once _delete has dropped it.
CycleStage* LocationScene::cycleStage() const { return dynamic_cast<CycleStage*>(myLocationMC); }

plat::DisplayObject* LocationScene::fieldOrderSlot(int slot) const { return listMC ? listMC->slot(slot) : nullptr; }

// --- lifecycle ----------------------------------------------------------------------------

void LocationScene::_start()
{
    Savedata& sd = *main->savedata;
    // Only a 1 moves on to 2; any other value of the area log stays as it is.
    if (sd.getAreaKaihouLogs(locationNo) == 1)
        sd.setAreaKaihouLogs(locationNo, 2);
    if (main->ad_fotter)
        main->ad_fotter->_start();
    // The guard keeps a second call from adding another listener, which would run play_loop twice
    // a frame.
    if (!m_frameListener)
        m_frameListener = addEventListener(plat::EventType::ENTER_FRAME, [this](plat::Event&) { play_loop(); });
    addTaps();
    if (main->soundMaster)
        main->soundMaster->playBGM(m_music.empty() ? musicOf(locationNo) : m_music);
    hannyaMC->_stop();
    sd.checkTapFlg();
    checkBgChange();
    // One pass by hand before the first frame event, with its result ignored. The questions to the
    // stage below are asked after this pass.
    my_loop();
    if (myLocationMC->isAllCooling())
        lightFlg = 1;
    // Only files the request; my_loop opens the explanation later, once the light has been on long
    // enough.
    if (main->so->getInt("murabito_notifyFlg") == 0 && myLocationMC->isSilhouetteViewing())
        will_murabitoStartFlg = 1;
}

void LocationScene::addTaps()
{
    MyClickManager& taps = *main->myClickManager;
    // The handlers capture this; _remove and _taiki drop every tap inside the scene first.
    taps.addEventListener(back_btn, [this](MyEvent&) { _back_btn(); });
    taps.addEventListener(flashLight, [this](MyEvent&) { _flashLight(); });
    taps.addEventListener(setting_btn, [this](MyEvent&) { _setting_btn(); });
    taps.addEventListener(jisha_btn, [this](MyEvent&) { _jisha_btn(); });
    taps.addEventListener(bag_btn, [this](MyEvent&) { _bag_btn(); });
    taps.addEventListener(myLocationMC->bgMC, [this](MyEvent&) { _dispTouch(); });
    taps.setDownMeido(myLocationMC->bgMC, 0);
    taps.addEventListener(sand_clock, [this](MyEvent&) { tapSandClock(); });
    // Slots count from 1, which leaves 0 free to mean "no tap" in tapListFlg. With its children
    // closed to the mouse, the slot itself is the target, and _tapList reads the number back from
    // the key set here.
    for (int i = 1; i <= MustItemList::SLOTS; ++i) {
        OrderListContainer* slot = listMC->slot(i);
        slot->setMouseChildren(false);
        taps.addEventListener(slot, [this](MyEvent& e) { _tapList(e); });
        taps.setKey(slot, i);
    }
}

// Credits what the field still holds when the visit ends: first a pick-up the scene has not
// processed yet, then every item still lying. Banked ones are skipped because bankItems has
// already put them in the saved stock.
void LocationScene::creditLeftovers()
{
    if (!myLocationMC)
        return;
    LocationArea& f = *myLocationMC;
    if (f.collectItemIndex != 0) {
        int m = f.collectItemIndex;
        bool banked = f.collectItemBanked;
        f.collectItemIndex = 0;
        f.collectItemBanked = false;
        if (!banked)
            toCollect(m);
    }
    while (f.hasActiveItemObject()) {
        // The banked mark is read before the index is fetched: fetching has to take the item off
        // the field for this loop to end, and afterwards the question would be about the next
        // item.
        bool banked = f.isOldestItemBanked();
        int m = f.getActiveItemObjectIndex();
        if (!banked)
            toCollect(m);
    }
}

// Adds all materials the stage hands over and saves once for the lot, or not at all when there are
// none. The visit's pick-up count is left alone; stepStagePickup raises it when a banked item is
// really picked up.
void LocationScene::bankItems()
{
    if (!myLocationMC)
        return;
    std::vector<int> materials = myLocationMC->bankItems();
    if (materials.empty())
        return;
    Savedata& sd = *main->savedata;
    for (int m : materials)
        addToStock(sd, m);
    sd._save("LocationScene::中断・終了時に落ちている素材を獲得");
}

// Raises the stock and the have-item log together so they stay in step. It does not save; each
// caller does that after its last change.
void LocationScene::addToStock(Savedata& sd, int material)
{
    sd.addSozaiStock(material, 1);
    sd.addHaveItemLogs(material, 1);
}

void LocationScene::_remove()
{
    if (m_frameListener) {
        removeEventListener(m_frameListener);
        m_frameListener = 0;
    }
    main->myClickManager->removeEventListenerAll(this);
    main->adManager->_adStopAll();
    if (main->soundMaster)
        main->soundMaster->stopBGM();
    // Needs the stage, so it has to happen before _delete; with the stage gone it would return
    // without crediting anything.
    creditLeftovers();
}

void LocationScene::_delete()
{
    sand_clock->stop();
    main->releaseSharedPops(this);
    releaseNotices();
    listMC->_remove();
    // These are plain pointers to children of the scene, so the list is emptied before the
    // children are let go.
    interfaceObjects.clear();
    if (wispContainer) {
        wispContainer->removeFromParent();
        wispContainer = nullptr;
    }
    if (myLocationMC) {
        // The stage cleans up while it is still alive and attached. Only then are both pointers
        // dropped, since releasing m_stageRef may destroy the object behind myLocationMC.
        myLocationMC->_remove();
        m_stageRef->removeFromParent();
        myLocationMC = nullptr;
        m_stageRef = nullptr;
    }
    removeChildren();
}

// Stops frames and taps but keeps the stage, flags and counts, and credits nothing, so _fukki can
// carry the same visit on by restoring just these two.
void LocationScene::_taiki()
{
    if (m_frameListener) {
        removeEventListener(m_frameListener);
        m_frameListener = 0;
    }
    main->myClickManager->removeEventListenerAll(this);
}

void LocationScene::_fukki()
{
    if (!m_frameListener)
        m_frameListener = addEventListener(plat::EventType::ENTER_FRAME, [this](plat::Event&) { play_loop(); });
    addTaps();
}

void LocationScene::_chudan()
{
    bankItems();
    // The player is shared, so another user may have taken it over since this scene last started
    // it; only its present user may suspend or resume it.
    if (except && except->myUser.is(this))
        except->_chudan();
}

void LocationScene::_exit() { bankItems(); }

void LocationScene::_active()
{
    if (except && except->myUser.is(this))
        except->_active();
}

// --- taps ------------------------------------------------------------------------------------

void LocationScene::_back_btn()
{
    // A true answer uses up the tap: nothing is flagged and the scene stays. The interceptFlg of
    // pro is looked at later, in step 9 of play_loop.
    if (main->pro->checkIntercept())
        return;
    se(SoundMaster::SE_PUT_GLASS);
    backBtnFlg = 1;
}

void LocationScene::_setting_btn()
{
    se(SoundMaster::SE_PUT_GLASS);
    tapSettingFlg = 1;
}

void LocationScene::_jisha_btn()
{
    se(SoundMaster::SE_PUT_GLASS);
    // Passed straight on to the application object, unlike the other buttons, which wait in a flag
    // for my_loop.
    main->_jisha_btn();
}

void LocationScene::_bag_btn()
{
    if (main->pro->checkIntercept())
        return;
    se(SoundMaster::SE_OPEN_BAG);
    tapBagBtnFlg = 1;
}

void LocationScene::_dispTouch() { dispTouchFlg = 1; }

bool LocationScene::takesSlotTap(const OrderData* order, int slot)
{
    // An empty slot has no material to show a card of.
    return order && order->getSozaiIndex(slot) != 0;
}

void LocationScene::_tapList(MyEvent& e)
{
    int slot = main->myClickManager->getKey(e);
    // The saved order number is asked again at each tap, because orderData still points to the
    // order read when the scene was built, even if that order has been closed since.
    if (main->savedata->orderNo() == 0 || !takesSlotTap(orderData, slot))
        return;
    se(SoundMaster::SE_PUT_GLASS);
    tapListFlg = slot;
}

// --- the books ------------------------------------------------------------------------------------

void LocationScene::toCollect(int material)
{
    Savedata& sd = *main->savedata;
    addToStock(sd, material);
    sd._save("LocationScene::素材を獲得");
    countPickUp();
}

void LocationScene::countPickUp()
{
    ++collecting_cnt;
    // play_loop reads this in its next free frame. Several pick-ups during a busy stretch
    // therefore lead to one level check, not one each.
    collectedFlg = 1;
}

bool LocationScene::callExcept(int kaikiNo, bool resultOnly)
{
    Except_pop* player = sharedPop<Except_pop>(*main, "Except_pop", &Main::callException_pop);
    if (!player)
        return false; // nothing starts, nothing is marked seen
    except = player;
    except->myUser = plat::WeakRef<plat::DisplayObject>(this);
    if (resultOnly)
        except->_callResult(kaikiNo);
    else
        except->_start(kaikiNo);
    // Only a log of 0 is raised, so a higher state is never set back. The value 1 is also what
    // step 2 of play_loop searches for when it looks for unseen result cards.
    if (main->savedata->getKaikiLog(kaikiNo) == 0) {
        main->savedata->setKaikiLog(kaikiNo, 1);
        main->savedata->_save("LocationScene::怪奇現象の発生ログをセーブ");
    }
    return true;
}

void LocationScene::toViewHannya()
{
    hannyaMC->_start();
    // Turns the light on as well; toCloseHannya leaves it on.
    lightFlg = 1;
}

void LocationScene::toCloseHannya()
{
    if (hannyaMC->startFlg == 1)
        hannyaMC->_stop();
}

// --- seams: pop-ups that other parts of the game provide -------------------------------------------

bool LocationScene::openSettings()
{
    // The pointer is kept from the first success on, so my_loop can step the pop-up. After a
    // failure it is still null and the next tap tries again.
    if (!setting)
        setting = sharedPop<Setting_pop>(*main, "Setting_pop", &Main::_setting_btn);
    else
        main->_setting_btn(); // raised to the top
    if (!setting)
        return false;
    setting->_start();
    return true;
}

bool LocationScene::openBag()
{
    Bag_pop* b = sharedPop<Bag_pop>(*main, "Bag_pop", &Main::_bag_btn);
    if (!b)
        return false;
    bag = b;
    // The leaving scene closes the bag it opened, so it never stays over a scene that does not step it.
    bag->myUser = plat::WeakRef<plat::DisplayObject>(this);
    bag->_start();
    return true;
}

bool LocationScene::openOrderDetail(int slot)
{
    Order_Detail_pop* card = sharedPop<Order_Detail_pop>(*main, "Order_Detail_pop", &Main::call_OrderDetailPop);
    if (!card)
        return false;
    orderDetail = card;
    orderDetail->myUser = plat::WeakRef<plat::DisplayObject>(this);
    orderDetail->_start(orderNo, slot);
    return true;
}

// --- the frame ---------------------------------------------------------------------------------------

void LocationScene::play_loop()
{
    Pro& pro = *main->pro;
    Savedata& sd = *main->savedata;
    // 1.
    busy = my_loop();
    // 2. Result cards still unseen, lowest number first.
    if (!busy && m_searchResults) {
        // If 2 and 7 both have log 1, the card of 2 is shown first, and 7 gets its turn in a later
        // free frame once the log of 2 has changed. With none left, or when the player cannot
        // start, the search ends for this visit.
        int found = 0;
        for (int k = 1; k <= pro.KAIKI_NUMS && !found; ++k)
            if (sd.getKaikiLog(k) == 1)
                found = k;
        if (found && callExcept(found, true))
            busy = true;
        else
            m_searchResults = false;
    }
    // 3.
    plat::Stage* st = stage();
    std::optional<plat::Point> pointer;
    if (st && main->memento_sawattaTime > 0)
        pointer = plat::Point{st->mouseX(), st->mouseY()};
    hannyaMC->play_loop(pointer);
    stepFog();
    // 4.
    if (collectedFlg == 1 && !busy) {
        // Cleared only in a free frame, so a pick-up made while something was open still gets its
        // check.
        collectedFlg = 0;
        if (checkBgChange())
            busy = true;
    }
    // 5. A replay request filed in the notebook.
    bool replayWaits = false;
    // A request for another location is left filed. One for this location is cleared only when the
    // player has really started, so a failed start is tried again in the next frame.
    if (int req = sd.regist_kaikiNo; req != 0) {
        const KaikiMasta& k = pro.getKaikiMasta(req);
        if (k.getHasseiAreaNo() == locationNo && !busy) {
            if (k.getLightReactFlg() == 1 && !lightReady()) {
                // A light-reactive phenomenon waits for the light. Until then the wait counts as
                // busy from step 8 on, which holds back random phenomena and the cooling notice.
                replayWaits = true;
            } else if (callExcept(req)) {
                myLocationMC->kaikiPlayFlg = req;
                sd.regist_kaikiNo = 0;
                busy = true;
            }
        }
    }
    // 6.
    applyFieldState();
    stepSandClock();
    // 7.
    stepCoolingNotice(busy);
    // 8.
    if (myLocationMC->kaikiPlayFlg != 0 || replayWaits || coolingOpen())
        busy = true;
    // 9. A random phenomenon, at most one a visit.
    if (!busy) {
        // No roll when interceptFlg is already set, for example by a button's own check earlier in
        // the frame.
        if (pro.interceptFlg == 0 && (dispTouchFlg == 1 || myLocationMC->enableTouchedFlg == 1))
            pro.checkIntercept();
        if (pro.interceptFlg == 1 && intercept_usedFlg == 0) {
            std::vector<int> candidates = Utility::shuffle(pro.getKaikiHasseiArray(locationNo));
            int chosen = chooseKaiki(
                candidates, [&](int k) { return sd.getKaikiLog(k); },
                [&](int k) { return pro.getKaikiMasta(k).getLightReactFlg() == 1; }, lightReady());
            // With no fitting candidate or no player, intercept_usedFlg stays 0, so a later
            // intercept in the same visit can still succeed.
            if (chosen != 0 && callExcept(chosen)) {
                // A phenomenon that belongs to another area plays without marking the stage as
                // playing it.
                if (pro.getKaikiMasta(chosen).getHasseiAreaNo() == locationNo)
                    myLocationMC->kaikiPlayFlg = chosen;
                intercept_usedFlg = 1;
                busy = true;
            }
        }
    }
    // 10.
    myLocationMC->enableTouchedFlg = 0;
    // Reset in every frame, busy or not. A touch made while a pop-up is open is thus forgotten and
    // cannot start a phenomenon after it closes.
    dispTouchFlg = 0;
    pro.interceptFlg = 0;
    // 11.
    if (!busy && cool_pop_denyFlg == 0 && main->adManager->sinsaCheck() && myLocationMC->isAllCooling() &&
        !myLocationMC->isExistItemObject() && !coolingOpen())
        openCoolingNotice(myLocationMC->getMinimumCoolingTime());
}

// The order of the steps is their priority. Each early return leaves the later ones untouched for
// that frame, so the stage stands still while a pop-up is open and flags set meanwhile wait their
// turn.
bool LocationScene::my_loop()
{
    // 1.
    if (main->adManager->_is_disp_interAdMC() || main->adManager->_is_disp_jishaZengamen())
        return true;
    // 2.
    stepFukidashi();
    // 3.
    if (except) {
        except->play_loop();
        if (except->busy)
            return true;
        // The end mark is taken once, and kaikiPlayFlg is cleared with it so the stage no longer
        // counts as playing a phenomenon.
        if (except->endFlg == 1) {
            except->endFlg = 0;
            myLocationMC->kaikiPlayFlg = 0;
        }
    }
    // 4.
    if (tapSettingFlg == 1) {
        // Cleared before the attempt, so a pop-up that cannot open is not asked for again every
        // frame and the steps below still run. The bag's flag works the same way.
        tapSettingFlg = 0;
        if (openSettings())
            return true;
    }
    if (setting) {
        setting->play_loop();
        if (setting->startFlg == 1)
            return true;
    }
    // 5.
    if (tapBagBtnFlg == 1) {
        tapBagBtnFlg = 0;
        if (openBag())
            return true;
    }
    if (bag && bag->startFlg == 1) {
        // The bag can set off its own phenomenon. It is not stepped in this frame, and while the
        // player is busy step 3 returns first, so the bag waits behind it.
        if (bag->kaikiHasseiFlg == Bag_pop::KAIKI_NO && bag->pop_statsFlg == 2) {
            bag->kaikiHasseiFlg = 0;
            callExcept(Bag_pop::KAIKI_NO);
            return true;
        }
        bag->play_loop();
        // Asked again because stepping may have closed the bag; in that case the frame goes on to
        // the later steps.
        if (bag->startFlg == 1)
            return true;
    }
    // 6.-7. The notices, then the order card.
    if (stepNotices())
        return true;
    if (orderDetail && orderDetail->startFlg == 1) {
        orderDetail->play_loop();
        if (orderDetail->startFlg == 1)
            return true;
    }
    // 8.
    if (qualifiedFlg == 1) {
        // 0 means the order is still short, 1 that it became complete during this visit, 2 that
        // the line was asked for or the order was complete on entry. The line therefore comes at
        // most once a visit.
        qualifiedFlg = 2;
        openMonologue(QUALIFIED_LINE);
        return true;
    }
    // 9.
    if (backBtnFlg == 1) {
        backBtnFlg = 0;
        if (hannyaMC->startFlg == 1) {
            // While hannyaMC is up, the back button does not leave; it asks the stage for the
            // result instead.
            myLocationMC->callExceptResultFlg = 1;
        } else if (!main->sceneController->getTaikiClass().empty()) {
            // A waiting scene is resumed rather than built anew; MapScene is created only when
            // none waits.
            main->sceneController->toTaikiFukki();
        } else {
            main->sceneController->toScene("MapScene");
        }
        return true;
    }
    // 10.
    if (tapListFlg != 0) {
        int slot = tapListFlg;
        tapListFlg = 0;
        openOrderDetail(slot);
        return true;
    }
    // 11.
    applyLight();
    // 12. A first-find card; without the card the material waits for its next pick-up.
    if (!collect_newItemIndexArray.empty()) {
        int m = collect_newItemIndexArray.front();
        collect_newItemIndexArray.pop_front();
        if (openFindCard(m)) {
            // Marked as viewed only after the card has opened. Otherwise the log stays below 1 and
            // stepStagePickup queues the material again next time.
            main->savedata->setNewItemViewLogs(m, 1);
            main->savedata->_saveNewItemLog();
            return true;
        }
    }
    // 13.
    stepSeeingPop();
    lighter_touchable = true;
    // 14.
    if (myLocationMC->play_loop()) {
        stepStagePickup();
        // The frame counts as held whenever the stage says so, whatever stepStagePickup found to
        // do.
        return true;
    }
    // 15. The villager's explanation, after a while in the light.
    if (will_murabitoStartFlg == 1) {
        if (lightReady()) {
            // Opens in the 25th counted frame, as the count must exceed 24. Losing the light sets
            // the count back to 0 but keeps the request. The waiting frames return true, so no
            // random phenomenon starts in between.
            if (++mura_det_wait_cnt > MURABITO_WAIT_FRAMES) {
                will_murabitoStartFlg = 0;
                mura_det_wait_cnt = 0;
                openVillagerExplanation();
            }
            return true;
        }
        mura_det_wait_cnt = 0;
    }
    return false;
}

// Handles one event a frame, in the order pick-up, tapped silhouette, level notice. A pick-up
// returns early, so a silhouette tap in the same frame stays flagged for later.
bool LocationScene::stepStagePickup()
{
    LocationArea& f = *myLocationMC;
    Savedata& sd = *main->savedata;
    if (f.collectItemIndex != 0) {
        int m = f.collectItemIndex;
        se(SoundMaster::SE_COLLECT);
        // The queue is searched too, because two pieces of a new material may be picked up before
        // its first card is shown, and the log alone would let both in.
        if (sd.getNewItemViewLogs(m) < 1 &&
            std::find(collect_newItemIndexArray.begin(), collect_newItemIndexArray.end(), m) == collect_newItemIndexArray.end())
            collect_newItemIndexArray.push_back(m);
        if (f.collectItemBanked)
            countPickUp(); // in the stock since the app was sent away; the visit still counts it
        else
            toCollect(m);
        showFukidashi(m);
        main->pro->reload_listMC(*listMC);
        // Comes after the credit above, so the piece just picked up counts towards the order.
        if (qualifiedFlg == 0 && orderNo != 0 && sd.orderNo() != 0 && sd.checkOrderQualified())
            qualifiedFlg = 1;
        // Cleared last, since the index marks the pick-up as unprocessed. Left set, it would be
        // credited again, here or in creditLeftovers.
        f.collectItemIndex = 0;
        f.collectItemBanked = false;
        return true;
    }
    // While the villager's explanation is still pending, taps on the silhouette are dropped so the
    // hint cannot come before it.
    if (will_murabitoStartFlg == 1)
        f.tapSilhouetteFlg = 0;
    if (f.tapSilhouetteFlg == 1) {
        f.tapSilhouetteFlg = 0;
        openHint(locationNo);
        return true;
    }
    return stepLevelNotice();
}
