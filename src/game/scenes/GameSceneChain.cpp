// The well's delivery and its chain of automatic pop-ups.
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/scenes/GameScene.h"

#include <string>

namespace {
Savedata& save() { return *Main::getInstance()->savedata; }
Pro& pro() { return *Main::getInstance()->pro; }
// The step after the last delivery: the tables hold exactly eleven story steps (checked when read).
constexpr int ENDING_STEP = Pro::FIXED_HISTORY_LIMIT + 1;
} // namespace

// Books the handed-over order, opens its story and the chapter card, then takes the materials and
// saves once at the end. With no current order it does nothing.
void GameScene::runDelivery()
{
    Savedata& sd = save();
    int orderNo = sd.orderNo();
    const OrderData* order = pro().getOrder(orderNo);
    if (!order)
        return;
    // Read before the clear flag is set below; afterwards even a first delivery would count as a
    // repeat and run in skip mode.
    skipMode = sd.getOrderClearList(orderNo) > 0;
    sd.addNewHistory(orderNo);
    sd.setOrderClearList(orderNo, 1);
    bool shown = playOrderStory(orderNo, skipMode);
    order_story_pop.opened(shown);
    trace("order " + std::to_string(orderNo), shown);
    shown = playChapterCard();
    // Opened together with the order story, but my_loop steps the story first and returns while it
    // is open, so the card has to wait.
    break_pop.opened(shown);
    trace("chapter", shown);
    for (int slot = 1; slot <= order->getShuruiNum(); ++slot) {
        int material = order->getSozaiIndex(slot);
        // There is no floor at zero, so the stock must cover the order beforehand: 5 in stock and
        // 3 wanted leaves 2.
        sd.setSozaiStock(material, sd.getSozaiStock(material) - order->getSozaiKosuu(slot));
    }
    // Comes after the loop, which still needs the order, and before reloadList, so the list is
    // drawn without it.
    sd.setOrderNo(0);
    sd._save("GameScene::納品しました");
    reloadList();
    Main::getInstance()->soundMaster->stopSE("water_loop");
    seBgmStopFlg = 1;
}

bool GameScene::checkAutoPops()
{
    Savedata& sd = save();
    SoundMaster& sound = *Main::getInstance()->soundMaster;
    int marker = sd.getMementoMainStoryPlayFlg();
    // The marker gets this high only through the ending branch below, so the next call after an
    // ending opens the clear card. With eleven steps ENDING_STEP is 12, and an ending number of 13
    // passes the test.
    if (marker >= ENDING_STEP) {
        bool shown = playGameClearedCard(pro().mainStoryTitleMasta.getMainStoryTitle(marker));
        m_clearCardOpen = true;
        break_pop.opened(shown);
        trace("cleared " + std::to_string(marker), shown);
        return true;
    }
    // Finds the first story not yet played: with marker 3 and story step 5 it plays 4, and the
    // next call plays 5.
    for (int i = 1; i <= sd.story_step(); ++i) {
        if (i != ENDING_STEP && marker >= i)
            continue;
        int story = i == ENDING_STEP ? sd.getEndingNo() : i;
        skipMode = sd.getMainStoryClearFlg(story) > 0;
        // Marked and saved before the story plays, so leaving halfway does not bring it up again.
        sd.setMementoMainStoryPlayFlg(story);
        if (sd.getMainStoryClearFlg(story) == 0)
            sd.setMainStoryClearFlg(story, 1);
        sd._save("GameScene::メインストーリー" + std::to_string(story));
        bool shown = playMainStory(story, skipMode);
        story_pop.opened(shown);
        trace((i == ENDING_STEP ? "ending " : "story ") + std::to_string(story), shown);
        if (i == ENDING_STEP) {
            shown = playChapterCard();
            break_pop.opened(shown);
            trace("chapter", shown);
        }
        sound.stopSE("water_loop");
        seBgmStopFlg = 1;
        return true;
    }
    if (sd.getFirstTalkFlg() == 0 && !m_firstTalkSkipped) {
        // FirstTalkFlg is not written here; my_loop sets it when the talk ends, and only if it was
        // shown.
        memento_talkFileNo = 1;
        bool shown = playFirstTalk();
        talk_pop.opened(shown);
        trace("talk 1", shown);
        return true;
    }
    if (int area = sd.checkUnlockNewArea(); area != 0) {
        bool shown = playUnlockCard(area);
        unlock_pop.opened(shown);
        trace("unlock " + std::to_string(area), shown);
        // Logged whether or not the card could be shown, unlike the first talk.
        sd.setAreaKaihouLogs(area, 1);
        sd._save("GameScene::エリア解放");
        return true;
    }
    return false;
}

bool GameScene::callExcept(int kaiki, bool resultOnly)
{
    if (!startExceptPlayer(kaiki, resultOnly)) {
        plat::trace("GameScene: phenomenon " + std::to_string(kaiki) + " skipped: the phenomenon player is not part of the game yet");
        return false;
    }
    Savedata& sd = save();
    // Raises the log only from 0, so replaying a phenomenon or showing its result never lowers a
    // higher value.
    if (sd.getKaikiLog(kaiki) == 0)
        sd.setKaikiLog(kaiki, 1);
    sd._save("GameScene::怪奇現象の発生ログをセーブ");
    return true;
}
