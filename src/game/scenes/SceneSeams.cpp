// Seams: every place where the title, the well, the map and the well's talk
// box hand over to a pop-up or player that is built elsewhere. Each seam opens
// (or steps) that pop-up and answers whether it did; until the pop-up is part
// of the game it answers false, and the scene skips the step and moves on
// (ScenePop reports a skipped pop-up as ended at once; nothing it would have
// recorded is recorded). To wire a pop-up: add its instance to the scene's art
// (assets/art/well.json, map.json, title.json) or use the shared getter of
// Main, then replace the body here with the call the comment names.
//
// | Seam                                   | Pop-up (instance)                  | Call to make                                              |
// |----------------------------------------|------------------------------------|-----------------------------------------------------------|
// | GameScene::playMainStory(n, skip)      | Story_pop (story_pop)              | _start(n, skip)                                           |
// | GameScene::playOrderStory(order, skip) | OrderMovie_pop (order_story_pop)   | _start(order, skip)                                       |
// | GameScene::playChapterCard()           | Break_pop (break_pop)              | _start()                                                  |
// | GameScene::playGameClearedCard(title)  | Break_pop (break_pop)              | _start_by_GameCleared(title)                              |
// | GameScene::playFirstTalk()             | Talk_pop (talk_pop)                | _start(getTalkFile(1))                                    |
// | GameScene::playUnlockCard(area)        | Unlock_pop (unlock_pop)            | _start(area)                                              |
// | GameScene/MapScene::startExceptPlayer  | Except_pop (Main::callException_pop)| myUser = scene; _start(n) or _callResult(n)              |
// | GameScene/MapScene::stepExceptPlayer   | Except_pop                         | play_loop(); clear endFlg; answer its busy                |
// | GameScene/MapScene::passExceptPlayer   | Except_pop (when myUser)           | _chudan() / _active()                                     |
// | GameScene/MapScene::openSettings       | Setting_pop (Main::_setting_btn)   | myUser = scene; _start()                                  |
// | GameScene/MapScene::openBag            | Bag_pop (Main::_bag_btn)           | myUser = scene; _start()                                  |
// | GameScene/MapScene::takeBagPhenomenon  | Bag_pop                            | kaikiHasseiFlg == 4 && pop_statsFlg == 2: clear, true     |
// | GameScene/MapScene::openOrderDetail    | Order_Detail_pop (Main::call_OrderDetailPop) | myUser = scene; _start(order, slot)             |
// | GameScene::offerReview()               | Review_yudo_pop (made by the scene)| create, addChild on top, _start()                         |
// | GameScene::releaseOwnPops()            | story/talk/unlock/break, review    | _remove() each; the review also leaves the scene          |
// | TitleScene::isPushPopOpen/openPushPop  | Push_pop (_push_pop)               | startFlg == 1 / _start(close_push_pop callback)           |
// | TitleScene::openClearedCard(card)      | Cleared_pop (cleared_pop)          | _start(card)                                              |
// | TitleScene::openResetDialog()          | Reset_pop (reset_pop)              | _start()                                                  |
// | TitleScene::removeOwnPops()            | Push_pop, Reset_pop                | _remove(), take off the scene, stop()                     |
// | TalkBox_pop::openWishChoice()          | Wish_pop (wish_pop)                | _start()                                                  |
// | TalkBox_pop::wishChoice()              | Wish_pop                           | decide_nayamiNo                                           |
// | TalkBox_pop::openMaterialList()        | List_pop (list_pop)                | _start()                                                  |
//
// The opened pop-ups are stepped through ScenePop (play_loop while startFlg is
// 1; "ended" when startFlg falls); a pop-up with an endFlg of its own may clear
// it in its seam's owner when it lands.
#include "game/popups/TalkBox_pop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MapScene.h"
#include "game/scenes/TitleScene.h"

// --- the well -------------------------------------------------------------------------------

bool GameScene::playMainStory(int, bool) { return false; }
bool GameScene::playOrderStory(int, bool) { return false; }
bool GameScene::playChapterCard() { return false; }
bool GameScene::playGameClearedCard(const std::string&) { return false; }
bool GameScene::playFirstTalk() { return false; }
bool GameScene::playUnlockCard(int) { return false; }
bool GameScene::startExceptPlayer(int, bool) { return false; }
bool GameScene::stepExceptPlayer() { return false; }
void GameScene::passExceptPlayer(bool) {}
bool GameScene::openSettings() { return false; }
bool GameScene::openBag() { return false; }
bool GameScene::takeBagPhenomenon() { return false; }
bool GameScene::openOrderDetail(int, int) { return false; }
bool GameScene::offerReview() { return false; }
void GameScene::releaseOwnPops() {}

// --- the map ---------------------------------------------------------------------------------

bool MapScene::startExceptPlayer(int) { return false; }
bool MapScene::stepExceptPlayer() { return false; }
void MapScene::passExceptPlayer(bool) {}
bool MapScene::openSettings() { return false; }
bool MapScene::openBag() { return false; }
bool MapScene::takeBagPhenomenon() { return false; }
bool MapScene::openOrderDetail(int, int) { return false; }

// --- the title ---------------------------------------------------------------------------------

bool TitleScene::isPushPopOpen() const { return false; }
bool TitleScene::openPushPop() { return false; }
bool TitleScene::openClearedCard(int) { return false; }
bool TitleScene::openResetDialog() { return false; }
void TitleScene::removeOwnPops() {}

// --- the well's talk box -------------------------------------------------------------------------

bool TalkBox_pop::openWishChoice() { return false; }
int TalkBox_pop::wishChoice() const { return -1; }
bool TalkBox_pop::openMaterialList() { return false; }
