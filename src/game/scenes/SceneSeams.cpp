// Seams: every place where the title, the well, the map and the well's talk
// box hand over to a pop-up or player built in its own files. Each seam opens
// (or steps) that pop-up and answers whether it did. A pop-up that is not part
// of the game (its class or art missing) answers false:
// the scene skips the step and moves on (ScenePop reports a skipped pop-up as
// ended at once; nothing it would have recorded is recorded).
//
// | Seam                                   | Pop-up (where it lives)                 | Call                                   |
// |----------------------------------------|-----------------------------------------|----------------------------------------|
// | GameScene::playMainStory(n, skip)      | Story_pop (story_pop, well.json)        | _start(n, skip)                        |
// | GameScene::playOrderStory(order, skip) | OrderMovie_pop (order_story_pop)        | _start(order, skip)                    |
// | GameScene::playChapterCard()           | Break_pop (break_pop)                   | _start()                               |
// | GameScene::playGameClearedCard(title)  | Break_pop (break_pop)                   | _start_by_GameCleared(title)           |
// | GameScene::playFirstTalk()             | Talk_pop (talk_pop)                     | _start(getTalkFile(1))                 |
// | GameScene::playUnlockCard(area)        | Unlock_pop (unlock_pop)                 | _start(area)                           |
// | Game/MapScene phenomenon seams         | Except_pop (Main::callException_pop)    | myUser; _start / _callResult; busy     |
// | Game/MapScene::openSettings            | Setting_pop (Main::_setting_btn)        | myUser; _start()                       |
// | Game/MapScene::openBag, takeBag...     | Bag_pop (Main::_bag_btn)                | myUser; _start(); kaikiHasseiFlg 4     |
// | Game/MapScene::openOrderDetail         | Order_Detail_pop (call_OrderDetailPop)  | myUser; _start(order, slot)            |
// | GameScene::offerReview()               | Review_yudo_pop (made by the well)      | addChild on top, _start()              |
// | TitleScene push pop-up seams           | Push_pop (_push_pop, title.json)        | startFlg; _start(close_push_pop)       |
// | TitleScene::openClearedCard(card)      | Cleared_pop (cleared_pop)               | _start(card)                           |
// | TitleScene::openResetDialog()          | Reset_pop (reset_pop)                   | _start()                               |
// | TalkBox_pop::openWishChoice/wishChoice | Wish_pop (wish_pop, well.json)          | _start(); decide_nayamiNo              |
// | TalkBox_pop::openMaterialList()        | List_pop (list_pop)                     | _start()                               |
//
// The opened pop-ups are stepped through ScenePop (play_loop while startFlg is
// 1, "ended" when startFlg falls); the endFlg of those that have one is reset
// by their own next _start.
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/SceneController.h"
#include "game/phenomena/Except_pop.h"
#include "game/popups/Bag_pop.h"
#include "game/popups/Break_pop.h"
#include "game/popups/Cleared_pop.h"
#include "game/popups/List_pop.h"
#include "game/popups/Order_Detail_pop.h"
#include "game/popups/Reset_pop.h"
#include "game/popups/Setting_pop.h"
#include "game/popups/Story_pop.h"
#include "game/popups/TalkBox_pop.h"
#include "game/popups/Talk_pop.h"
#include "game/popups/Unlock_pop.h"
#include "game/popups/Wish_pop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MapScene.h"
#include "game/scenes/TitleScene.h"
#include "game/services/notify/Push_pop.h"
#include "game/services/share/Review_yudo_pop.h"
#include "platform/symbols/SymbolLibrary.h"

namespace {

Main& app() { return *Main::getInstance(); }

template <class T> T* as(const ScenePop& p) { return dynamic_cast<T*>(p.pop()); }

/** The shared pop-ups of Main are made from their library symbols; a missing one is not part of the game yet. */
bool inLibrary(const char* symbol)
{
    auto* lib = dynamic_cast<plat::SymbolLibrary*>(app().host().symbols);
    return lib && lib->has(symbol) && lib->isBound(symbol);
}

/** Opens a shared pop-up for a scene: myUser is the scene; start does the class's own _start. */
template <class T, class Start> bool openShared(ScenePop& slot, Base_pop* (Main::*get)(), const char* symbol,
                                                const plat::DisplayObject* user, Start start)
{
    if (!inLibrary(symbol))
        return false;
    auto* pop = dynamic_cast<T*>((app().*get)());
    if (!pop)
        return false;
    pop->myUser = plat::WeakRef<plat::DisplayObject>(user);
    slot.bind(pop);
    start(*pop);
    return true;
}

Except_pop* takeShared(plat::WeakRef<Base_pop>& slot)
{
    if (!slot.get() && inLibrary("Except_pop"))
        slot = plat::WeakRef<Base_pop>(app().callException_pop());
    return dynamic_cast<Except_pop*>(slot.get());
}

bool startExcept(plat::WeakRef<Base_pop>& slot, const plat::DisplayObject* user, int kaiki, bool resultOnly)
{
    Except_pop* e = takeShared(slot);
    if (!e)
        return false;
    app().callException_pop(); // raised to the top
    e->myUser = plat::WeakRef<plat::DisplayObject>(user);
    if (resultOnly)
        e->_callResult(kaiki);
    else
        e->_start(kaiki);
    return true;
}

bool stepExcept(plat::WeakRef<Base_pop>& slot)
{
    auto* e = dynamic_cast<Except_pop*>(slot.get());
    if (!e)
        return false;
    e->play_loop();
    if (e->endFlg == 1)
        e->endFlg = 0;
    return e->busy;
}

void passExcept(plat::WeakRef<Base_pop>& slot, const plat::DisplayObject* user, bool suspend)
{
    auto* e = dynamic_cast<Except_pop*>(slot.get());
    if (!e || !e->myUser.is(user))
        return;
    if (suspend)
        e->_chudan();
    else
        e->_active();
}

bool openBagFor(ScenePop& slot, const plat::DisplayObject* user)
{
    return openShared<Bag_pop>(slot, &Main::_bag_btn, "Bag_pop", user, [](Bag_pop& p) { p._start(); });
}

/** The open bag shows its eyes and has finished opening: the report is taken for the phenomenon player. */
bool takeBagReport(const ScenePop& slot)
{
    auto* bag = as<Bag_pop>(slot);
    if (!bag || bag->startFlg != 1 || bag->kaikiHasseiFlg != Bag_pop::KAIKI_NO || bag->pop_statsFlg != 2)
        return false;
    bag->kaikiHasseiFlg = 0;
    return true;
}

} // namespace

// --- the well -------------------------------------------------------------------------------

bool GameScene::playMainStory(int n, bool skip)
{
    auto* p = as<Story_pop>(story_pop);
    if (!p)
        return false;
    p->_start(n, skip);
    return true;
}

bool GameScene::playOrderStory(int order, bool skip)
{
    auto* p = as<OrderMovie_pop>(order_story_pop);
    if (!p)
        return false;
    p->_start(order, skip);
    return true;
}

bool GameScene::playChapterCard()
{
    auto* p = as<Break_pop>(break_pop);
    if (!p)
        return false;
    p->_start();
    return true;
}

bool GameScene::playGameClearedCard(const std::string& title)
{
    auto* p = as<Break_pop>(break_pop);
    if (!p)
        return false;
    p->_start_by_GameCleared(title);
    return true;
}

bool GameScene::playFirstTalk()
{
    auto* p = as<Talk_pop>(talk_pop);
    if (!p)
        return false;
    p->_start(app().pro->getTalkFile(1));
    return true;
}

bool GameScene::playUnlockCard(int area)
{
    auto* p = as<Unlock_pop>(unlock_pop);
    if (!p)
        return false;
    p->_start(area);
    return true;
}

void GameScene::takeExceptPlayer() { takeShared(m_except); }
bool GameScene::startExceptPlayer(int kaiki, bool resultOnly) { return startExcept(m_except, this, kaiki, resultOnly); }
bool GameScene::stepExceptPlayer() { return stepExcept(m_except); }
void GameScene::passExceptPlayer(bool suspend) { passExcept(m_except, this, suspend); }

bool GameScene::openSettings()
{
    return openShared<Setting_pop>(settingPop, &Main::_setting_btn, "Setting_pop", this, [](Setting_pop& p) { p._start(); });
}

bool GameScene::openBag() { return openBagFor(bagPop, this); }
bool GameScene::takeBagPhenomenon() { return takeBagReport(bagPop); }

bool GameScene::openOrderDetail(int order, int slot)
{
    return openShared<Order_Detail_pop>(orderDetailPop, &Main::call_OrderDetailPop, "Order_Detail_pop", this,
                                        [order, slot](Order_Detail_pop& p) { p._start(order, slot); });
}

bool GameScene::offerReview()
{
    if (!inLibrary("Review_yudo_pop"))
        return false;
    plat::Ref<plat::DisplayObject> o = app().host().createSymbol("Review_yudo_pop");
    auto* pop = dynamic_cast<Review_yudo_pop*>(o.get());
    if (!pop)
        return false;
    addChild(o);
    reviewPop.bind(pop);
    pop->_start();
    return true;
}

void GameScene::releaseOwnPops()
{
    for (ScenePop* p : {&story_pop, &talk_pop, &unlock_pop, &break_pop, &order_story_pop})
        if (Base_pop* pop = p->pop())
            pop->_remove();
    if (Base_pop* review = reviewPop.pop()) {
        review->_remove();
        review->removeFromParent();
    }
}

// --- the map ---------------------------------------------------------------------------------

bool MapScene::startExceptPlayer(int kaiki) { return startExcept(m_except, this, kaiki, false); }
bool MapScene::stepExceptPlayer() { return stepExcept(m_except); }
void MapScene::passExceptPlayer(bool suspend) { passExcept(m_except, this, suspend); }

bool MapScene::openSettings()
{
    return openShared<Setting_pop>(settingPop, &Main::_setting_btn, "Setting_pop", this, [](Setting_pop& p) { p._start(); });
}

bool MapScene::openBag() { return openBagFor(bagPop, this); }
bool MapScene::takeBagPhenomenon() { return takeBagReport(bagPop); }

bool MapScene::openOrderDetail(int order, int slot)
{
    return openShared<Order_Detail_pop>(orderDetailPop, &Main::call_OrderDetailPop, "Order_Detail_pop", this,
                                        [order, slot](Order_Detail_pop& p) { p._start(order, slot); });
}

// --- the title ---------------------------------------------------------------------------------

bool TitleScene::isPushPopOpen() const
{
    auto* p = dynamic_cast<Push_pop*>(_push_pop.get());
    return p && p->startFlg == 1;
}

bool TitleScene::openPushPop()
{
    auto* p = dynamic_cast<Push_pop*>(_push_pop.get());
    if (!p)
        return false;
    // The callback captures this; the pop-up is dropped in _remove before the title goes.
    p->_start([this] { close_push_pop(); });
    return true;
}

bool TitleScene::openClearedCard(int card)
{
    auto* p = as<Cleared_pop>(cleared_pop);
    if (!p)
        return false;
    p->_start(card);
    return true;
}

bool TitleScene::openResetDialog()
{
    auto* p = as<Reset_pop>(reset_pop);
    if (!p)
        return false;
    p->_start();
    return true;
}

void TitleScene::removeOwnPops()
{
    // Taken off the scene last: the scene held the only reference to each.
    if (auto* push = dynamic_cast<Push_pop*>(_push_pop.get())) {
        plat::Ref<plat::DisplayObject> keep(push); // the display held the last reference
        push->_remove();
        push->stop();
        push->removeFromParent();
    }
    if (Base_pop* reset = reset_pop.pop()) {
        plat::Ref<plat::DisplayObject> keep(reset);
        reset->_remove();
        reset->stop();
        reset->removeFromParent();
    }
}

// --- the well's talk box -------------------------------------------------------------------------

bool TalkBox_pop::openWishChoice()
{
    auto* p = as<Wish_pop>(wish_pop);
    if (!p)
        return false;
    p->_start();
    return true;
}

int TalkBox_pop::wishChoice() const
{
    auto* p = as<Wish_pop>(wish_pop);
    return p ? p->decide_nayamiNo : -1;
}

bool TalkBox_pop::openMaterialList()
{
    auto* p = as<List_pop>(list_pop);
    if (!p)
        return false;
    p->_start();
    return true;
}
