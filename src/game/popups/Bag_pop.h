#pragma once
// The bag: every material of the game, nine to a page, with how many kinds
// were ever collected; a tap on a collected material opens its detail card
// (picture, name, lifetime total, where it is found, description, share).
// A shared pop-up of the application object that lives for the whole run.
//
// The bag is also the stage of phenomenon 4: an opening may show a mass of
// eyes instead of the cells (kaikiHasseiFlg 4, which the owner scene reads
// and clears when it starts the phenomenon player); the player then drives
// the bag through _sp_start / special_loop until sp_startFlg falls to 0.
#include "game/frame/Base_pop.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class IchiranItemMC;
class TextReplace;

class Bag_pop : public Base_pop {
public:
    static constexpr int CELLS = 9;
    static constexpr int KAIKI_NO = 4;
    static constexpr int OPEN_STOP_FRAME = 10;

    Bag_pop();
    ~Bag_pop() override;

    void _start();
    void play_loop() override;
    void _stop() override;
    void _remove() override;

    // Phenomenon 4.
    void _sp_start() { sp_startFlg = 1; }
    void special_loop();
    void _sp_stop();

    int pageNo() const { return _pageNo; }
    /** Clamped to 1..PAGE_MAX. */
    void setPageNo(int page);
    int pageMax() const { return PAGE_MAX; }
    /** The page dots the art has (the pages beyond them show no dot). */
    int dotCount() const { return static_cast<int>(m_dots.size()); }
    IchiranItemMC* cell(int i) const { return m_cells[static_cast<size_t>(i)]; }
    const std::string& shareText() const { return m_shareText; }

    int pop_statsFlg = 0;
    int kaikiHasseiFlg = 0;
    int sp_startFlg = 0;
    int memento_reloadNo = -1;
    int detail_loadNo = 0;
    int touchItemNo = 0;
    int closeFlg = 0;
    int d_closeFlg = 0;
    std::string item_name, detail_string, area_string;
    int sum_num = 0;

private:
    void _reload_ichiran();
    void _reload_detail(int material);
    /** Step 2 of both loops: the close button comes in when the bag's animation has ended. */
    void stepOpening();
    void removeTaps();
    void onCell(int i);
    void onPage(int delta);
    void onClose();
    void onShare();

    int SOZAI_NUMS = 0;
    int PAGE_MAX = 1;
    int _pageNo = 1;
    plat::MovieClip* bagMC;
    plat::MovieClip* close_animation;
    plat::MovieClip* _dialog;
    plat::MovieClip* eyesMC;
    plat::DisplayObject* left_btn;
    plat::DisplayObject* right_btn;
    std::array<IchiranItemMC*, CELLS + 1> m_cells{};
    std::vector<plat::MovieClip*> m_dots;
    std::unique_ptr<TextReplace> m_shurui, m_collect, m_getby;
    std::string m_shareText;
};
