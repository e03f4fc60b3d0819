#pragma once
// The well: the hub of the game loop. From here the player talks to the well
// (the talk box: wishes, hand-over, cancel), goes to the map or the notebook,
// opens the bag and the settings. After a delivery the scene plays the order's
// story with the chapter card behind it, then one after another the automatic
// pop-ups the new state calls for (checkAutoPops); after the game-clear card it
// counts the clear, resets the playthrough and returns to the title.
// Phenomena of the well's place break in on background touches and swallowed
// taps.
#include "game/frame/IFScene.h"
#include "game/scenes/ScenePop.h"

#include <string>
#include <vector>

class MustItemList;
class TalkBox_pop;

class GameScene : public SceneBase {
public:
    GameScene();

    void _start() override;
    void play_loop(plat::Event& e);
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    /** Starts phenomenon n (or only its result card) on the shared player; false when nothing started. */
    bool callExcept(int kaiki, bool resultOnly = false);
    /** Opens the next automatic pop-up; true when it opened (or skipped) one. */
    bool checkAutoPops();

    /** This frame's loop result: tap handlers ignore taps while it is true. */
    bool busy = false;
    int fadeoutFlg = 0;
    int tapFukidashiFlg = 0;
    int seBgmStopFlg = 0;
    bool skipMode = false;
    int memento_talkFileNo = 0;
    int wideFlg = 0;
    int tapSettingFlg = 0, tapBagBtnFlg = 0, tapMapBtnFlg = 0, tapNoteFlg = 0, dispTouchFlg = 0;
    int tapListFlg = 0;

    /** Frames of the fade to black before the talk box, and of the fade back. */
    static constexpr int FADE_OUT_FRAMES = 15;
    static constexpr int FADE_BACK_FRAMES = 12;

    /**
     * The automatic and delivery pop-ups this scene opened, in order, as
     * "story 1", "talk 1", "order 5", "chapter", "ending 13", "cleared 13",
     * "unlock 3"; a pop-up not built yet is listed with " (skipped)". For
     * developers and tests.
     */
    const std::vector<std::string>& popTrace() const { return m_popTrace; }

    TalkBox_pop* talkBox() const { return talk_box_pop; }
    MustItemList* orderList() const { return listMC; }

private:
    bool my_loop();
    void addTaps();
    void reloadList();
    void runDelivery();
    void resumeSound();
    bool stepUnseenResult();
    void playRoll();
    void stepWideAd(bool isBusy);
    void trace(const std::string& what, bool shown);

    // Seams to pop-ups and players built elsewhere (SceneSeams.cpp). Each
    // answers false (nothing opened) until its pop-up is part of the game.
    bool playMainStory(int n, bool skip);
    bool playOrderStory(int order, bool skip);
    bool playChapterCard();
    bool playGameClearedCard(const std::string& title);
    bool playFirstTalk();
    bool playUnlockCard(int area);
    void takeExceptPlayer();
    bool startExceptPlayer(int kaiki, bool resultOnly);
    /** Steps the phenomenon player; true while it is busy. */
    bool stepExceptPlayer();
    void passExceptPlayer(bool suspend);
    bool openSettings();
    bool openBag();
    /** The bag reports phenomenon 4 and has finished opening; the report is cleared. */
    bool takeBagPhenomenon();
    bool openOrderDetail(int order, int slot);
    bool offerReview();
    void releaseOwnPops();

    plat::MovieClip* _animation;
    plat::DisplayObject* _bg;
    plat::MovieClip* fukidashiMC;
    plat::DisplayObject* omu_tap_area;
    plat::MovieClip* kanbanMC;
    plat::DisplayObject* kanban_moji;
    plat::DisplayObject* wide_icon;
    plat::DisplayObject* fadeoutMC;
    MustItemList* listMC;
    plat::DisplayObject *map_btn, *note_btn, *bag_btn, *setting_btn, *jisha_btn;
    TalkBox_pop* talk_box_pop;

    ScenePop talkBoxPop, talk_pop, story_pop, order_story_pop, break_pop, unlock_pop;
    ScenePop settingPop, bagPop, orderDetailPop, reviewPop;
    /** The shared phenomenon player, taken at _start. */
    plat::WeakRef<Base_pop> m_except;

    int m_fadeStep = 0;
    bool m_clearCardOpen = false;
    bool m_firstTalkSkipped = false;
    bool m_unseenSearchDone = false;
    bool m_loopAttached = false;
    std::vector<std::string> m_popTrace;
};
