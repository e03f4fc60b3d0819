#pragma once
// The notebook: two section buttons open the story diary and the collection
// book of phenomena. The diary replays stories in place; the book files a
// replay request, and the notebook then sends the player to the scene of
// that phenomenon's place, where it plays. While no section is open the
// notebook shows its in-feed ad (and, off iOS, its icon ad).
#include "game/frame/IFScene.h"

#include <string>

class Diary_pop;
class Kaiki_pop;
class Setting_pop;

class NoteScene : public SceneBase {
public:
    NoteScene();

    void _start() override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;

    /** One frame of the scene. */
    void play_loop();

    /** The scene a replay of a phenomenon of this place is played in (the location's number goes to selectLocateNo). */
    static std::string sceneForPlace(int place);

    bool busy = false;
    Diary_pop* diary() const { return diary_pop; }
    Kaiki_pop* book() const { return kaiki_pop; }

private:
    bool my_loop();
    void attach();
    void detach();
    void showFree(bool free);

    bool sinsaCheck = false;
    bool isAndroid = false;
    int visFlg = -1;
    int feedFlg = 0;
    int iconFlg = 0;
    int backBtnFlg = 0;
    int tapSettingFlg = 0;
    int tapKaikiFlg = 0;
    int tapDiaryFlg = 0;
    Setting_pop* setting = nullptr;
    plat::ListenerId m_frameListener = 0;

    plat::MovieClip* _bg;
    plat::DisplayObject* diary_btn;
    plat::DisplayObject* kaiki_btn;
    plat::DisplayObject* back_btn;
    plat::DisplayObject* setting_btn;
    plat::DisplayObject* ad_feed;
    plat::DisplayObject* feed_waku;
    plat::DisplayObject* icon_80;
    plat::DisplayObject* icon_waku;
    Diary_pop* diary_pop;
    Kaiki_pop* kaiki_pop;
};
