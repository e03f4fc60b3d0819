#pragma once
// The collection book of strange phenomena, a section of the notebook: six
// phenomena a page with page arrows and dots, and the count of those met. A
// phenomenon not yet met shows "？？？？" and, tapped, its condition; a met one
// shows its title (with a "new" mark until the book has been closed once since
// it was collected) and, tapped, the replay dialog. The book closes by itself
// once a replay request is filed.
#include "game/frame/Base_pop.h"

#include <memory>
#include <vector>

class Joken_pop;
class KaikiRegist_pop;
class TextReplace;

class Kaiki_pop : public Base_pop {
public:
    static constexpr int ROWS = 6;
    static constexpr const char* UNKNOWN_TITLE = "？？？？";

    Kaiki_pop();
    ~Kaiki_pop() override;

    void _start();
    void play_loop() override;
    /** Closes: every phenomenon collected and shown (log 2) becomes seen (3), in memory. */
    void _stop() override;
    void _remove() override;

    /** True in a step in which a dialog is open or has just been opened. */
    bool busy = false;

    int pageNo() const { return m_pageNo; }
    /** Clamped to 1..max_page. */
    void setPageNo(int page);
    int maxPage() const { return max_page; }
    Joken_pop* jokenPop() const { return m_joken; }
    KaikiRegist_pop* registPop() const { return m_regist; }

private:
    void registerTaps();
    void removeTaps();
    void reloadRows();
    void synchroDots();

    int m_pageNo = 1;
    int max_page = 1;
    int closeFlg = 0;
    int tapListFlg = 0;
    int memento_reload_pageNo = 0;
    int memento_synchro_pageNo = 0;
    std::unique_ptr<TextReplace> collectRp;
    plat::DisplayObject* close_btn;
    plat::DisplayObject* left_btn;
    plat::DisplayObject* right_btn;
    std::vector<plat::MovieClip*> rows;
    std::vector<plat::MovieClip*> dots;
    Joken_pop* m_joken;
    KaikiRegist_pop* m_regist;
};
