/*
 * Runs the bag as a small state machine: pop_statsFlg is 1 while the bag animation plays, 2 when
 * the cells take taps and 3 while the detail card is up. Most tap handlers only set flags or
 * numbers, which the next play_loop step consumes, so a handler does not close the bag itself.
 * _start registers the taps and decides whether the eyes cover the cells, and _stop takes the taps
 * off again. While the eyes run, special_loop does the stepping, and _sp_stop brings the cells
 * back. memento_reloadNo remembers the page last drawn, which spares a redraw on each step.
 */
#include "game/popups/Bag_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/BitmapDataMaster.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/TextReplace.h"
#include "game/frame/Utility.h"
#include "game/phenomena/KaikiLogState.h"
#include "game/popups/PopupKit.h"
#include "game/scenes/IchiranItemMC.h"
#include "game/scenes/SozaiMC.h"
#include "game/services/share/MyTweet.h"
#include "platform/core/Error.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"

namespace {

void untouchable(plat::DisplayObject* o)
{
    o->setMouseEnabled(false);
    if (auto* c = dynamic_cast<plat::Container*>(o))
        c->setMouseChildren(false);
}

} // namespace

// The children of bagMC are looked up through the member bagMC, which works because the header
// declares it before eyesMC and the two arrows; keep that order.
Bag_pop::Bag_pop()
    : bagMC(child<plat::MovieClip>("bagMC"))
    , close_animation(child<plat::MovieClip>("close_animation"))
    , _dialog(child<plat::MovieClip>("_dialog"))
    , eyesMC(bagMC->child<plat::MovieClip>("_in.eyesMC"))
    , left_btn(bagMC->child("_in.left_btn"))
    , right_btn(bagMC->child("_in.right_btn"))
{
    Pro* pro = popkit::pro();
    SOZAI_NUMS = pro ? pro->SOZAI_NUMS : 0;
    // Rounds up to whole pages: 20 materials give (20 + 8) / 9 = 3. At least one page remains
    // without materials, so the clamp in setPageNo has a valid range.
    PAGE_MAX = std::max(1, (SOZAI_NUMS + CELLS - 1) / CELLS);
    setSynchroBgAlpha(child("_bg"), this);
    for (int i = 1; i <= CELLS; ++i)
        m_cells[static_cast<size_t>(i)] = bagMC->child<IchiranItemMC>("_in.item" + std::to_string(i));
    auto* dots = bagMC->child<plat::Container>("_in.four_dots");
    // Dots must be numbered from 1 without a gap, since the search ends at the first missing one.
    for (int k = 1; auto* dot = dots->findChild<plat::MovieClip>("dot" + std::to_string(k)); ++k)
        m_dots.push_back(dot);
    if (PAGE_MAX > dotCount())
        plat::trace("★ERROR:素材" + std::to_string(SOZAI_NUMS) + "個は" + std::to_string(PAGE_MAX) + "ページになるが、バッグのページの点は" +
                    std::to_string(dotCount()) + "個しかない（点のないページがある）");
    m_shurui = std::make_unique<TextReplace>(*bagMC->child<plat::TextField>("_in.shuruiMC.shurui_txt"));
    m_collect = std::make_unique<TextReplace>(*_dialog->child<plat::TextField>("_in.collectMC.collect_txt"));
    m_getby = std::make_unique<TextReplace>(*_dialog->child<plat::TextField>("_in.getbyMC.getby_txt"));
    for (const char* path : {"_in.four_dots", "_in.shuruiMC"})
        untouchable(bagMC->child(path));
    for (const char* path : {"_in.detailBox", "_in.getbyMC", "_in.collectMC", "_in.targetMC"})
        untouchable(_dialog->child(path));
    popkit::shiftDown(close_animation);
    addFrameScript(OPEN_STOP_FRAME, [this] { stop(); });
    popkit::stopAtEnd(bagMC);
    popkit::stopAtEnd(close_animation);
    popkit::stopAtEnd(_dialog);
    _dialog->stop();
    _dialog->setVisible(false);
    eyesMC->stop();
    eyesMC->setVisible(false);
}

Bag_pop::~Bag_pop() = default;

// Only moves the number; the drawing follows in _reload_ichiran, which notices that the page
// differs from memento_reloadNo.
void Bag_pop::setPageNo(int page) { _pageNo = std::clamp(page, 1, PAGE_MAX); }

void Bag_pop::_start()
{
    // 1.
    to_start();
    popkit::tap(close_animation->child("_in.close_btn"), [this] { onClose(); });
    for (int i = 1; i <= CELLS; ++i) {
        IchiranItemMC* c = cell(i);
        // The whole cell counts as one target, so the touch lands on the cell and not on one of
        // its parts.
        c->setMouseChildren(false);
        popkit::tap(c, [this, i] { onCell(i); });
        if (MyClickManager* t = popkit::taps())
            t->setKey(c, i);
    }
    popkit::tap(right_btn, [this] { onPage(1); });
    popkit::tap(left_btn, [this] { onPage(-1); });
    popkit::tap(_dialog->child("_in.close_btn"), [this] {
        popkit::playSE(SoundMaster::SE_PUT_GLASS);
        d_closeFlg = 1;
    });
    popkit::tap(_dialog->child("_in.tw_btn"), [this] { onShare(); });
    closeFlg = d_closeFlg = touchItemNo = 0;
    // 2.-3.
    memento_reloadNo = -1;
    // Forgetting the last page and the last detail forces both to be filled again, because the
    // collected totals may have changed since the previous opening.
    detail_loadNo = 0;
    _reload_ichiran();
    // 4.
    _dialog->stop();
    _dialog->setVisible(false);
    close_animation->setVisible(false);
    close_animation->gotoAndStop(2);
    bagMC->gotoAndPlay(2);
    pop_statsFlg = 1;
    // 5. Only while the shared player is closed: a roll made while it waits on
    // a stage's phenomenon could never start and would leave the eyes behind.
    Base_pop* player = main ? main->sharedExceptPlayer() : nullptr;
    bool playerOpen = player && player->startFlg == 1;
    if (!playerOpen && savedata && savedata->regist_kaikiNo == KAIKI_NO) {
        kaikiHasseiFlg = KAIKI_NO;
        // Clearing the registered number makes it force the eyes for one opening only. If the
        // player is open, it stays registered for a later opening.
        savedata->regist_kaikiNo = 0;
    }
    if (!playerOpen && MyUtil::xGetRandom(1, 100) == 1)
        kaikiHasseiFlg = KAIKI_NO;
    // 6.
    if (kaikiHasseiFlg == KAIKI_NO) {
        // kaikiHasseiFlg is not reset by _start, so the eyes may still be up from an earlier
        // opening; their animation then goes on instead of starting over.
        if (!eyesMC->visible()) {
            eyesMC->setVisible(true);
            eyesMC->gotoAndPlay(1);
        }
        for (int i = 1; i <= CELLS; ++i)
            cell(i)->setVisible(false);
        // Only a log entry of NONE is raised to HASSEI, so a further state is not overwritten and
        // the save is written just for the first occurrence.
        if (savedata && savedata->getKaikiLog(KAIKI_NO) == KaikiLogState::KAIKI_LOG_NONE) {
            savedata->setKaikiLog(KAIKI_NO, KaikiLogState::KAIKI_LOG_HASSEI);
            savedata->_save("bag_pop::怪奇現象でセーブ");
        }
    } else {
        eyesMC->setVisible(false);
        eyesMC->stop();
    }
}

// Draws the current page unless it is the one already drawn. It also makes the filled cells
// visible, so calling it while the eyes are up uncovers them.
void Bag_pop::_reload_ichiran()
{
    if (_pageNo == memento_reloadNo)
        return;
    memento_reloadNo = _pageNo;
    for (int i = 1; i <= CELLS; ++i) {
        // With 20 materials, page 3 maps cells 1 and 2 to materials 19 and 20; cell 3 would be 21,
        // becomes 0 and is hidden like the rest.
        int material = i + (_pageNo - 1) * CELLS;
        if (material > SOZAI_NUMS)
            material = 0;
        cell(i)->setVisible(material != 0);
        cell(i)->setDataIndex(material);
    }
    // The count runs over all materials, not just this page, and uses the collected log, so it
    // gives kinds ever found.
    int kinds = 0;
    for (int m = 1; m <= SOZAI_NUMS; ++m)
        if (savedata && savedata->getHaveItemLogs(m) > 0)
            ++kinds;
    m_shurui->replace({{"RR", std::to_string(kinds)}, {"UU", std::to_string(SOZAI_NUMS)}});
    left_btn->setVisible(_pageNo != 1);
    right_btn->setVisible(_pageNo < PAGE_MAX);
    for (int k = 1; k <= dotCount(); ++k)
        m_dots[static_cast<size_t>(k - 1)]->gotoAndStop(k == _pageNo ? "onFrame" : "offFrame");
}

// Fills the card and keeps the name and description for onShare. Material numbers index
// sozaiDataBase directly, and 0 means no material. The card already loaded is not filled again
// during the same opening.
void Bag_pop::_reload_detail(int material)
{
    if (material == 0 || material == detail_loadNo)
        return;
    detail_loadNo = material;
    Pro* pro = popkit::pro();
    if (!pro || material < 0 || material >= static_cast<int>(pro->sozaiDataBase.size()))
        return;
    const SozaiMasta& rec = pro->sozaiDataBase[static_cast<size_t>(material)];
    item_name = rec.getName();
    detail_string = rec.getDetail();
    area_string = pro->getLocateData(rec.getFromArea()).getAreaName();
    sum_num = savedata ? savedata->getHaveItemLogs(material) : 0;
    _dialog->child<SozaiMC>("_in.targetMC.sozaiMC")->setDataIndex(material);
    _dialog->child<plat::TextField>("_in.targetMC.name_txt")->setText(item_name);
    m_collect->replace({{"QQQQ", std::to_string(sum_num)}});
    m_getby->replace({{"AREA", area_string}});
    _dialog->child<plat::TextField>("_in.detailBox.detail_txt")->setText(detail_string);
}

// Shared by play_loop and special_loop. The close button's animation starts only here, and onClose
// ignores taps until it has ended, so the bag cannot be closed by tap while it opens.
void Bag_pop::stepOpening()
{
    if (popkit::atLastFrame(bagMC)) {
        close_animation->setVisible(true);
        close_animation->gotoAndPlay(2);
        pop_statsFlg = 2;
    }
}

// Handles the opening, a touched cell and the bag's closing in separate steps, each returning
// early. The page is redrawn at the end only while no eyes are due, since a redraw would show the
// cells that _start hid.
void Bag_pop::play_loop()
{
    // 1.
    if (!startFlg)
        return;
    Base_pop::play_loop();
    // 2.
    if (pop_statsFlg == 1) {
        stepOpening();
        return;
    }
    // 3.
    if (pop_statsFlg == 2 && touchItemNo != 0) {
        _reload_detail(touchItemNo);
        _dialog->setVisible(true);
        _dialog->gotoAndPlay(2);
        pop_statsFlg = 3;
        // Consumed here; otherwise the card would open again as soon as it was closed.
        touchItemNo = 0;
        return;
    }
    // 4.
    if (pop_statsFlg == 3 && d_closeFlg == 1) {
        d_closeFlg = 0;
        _dialog->setVisible(false);
        pop_statsFlg = 2;
    }
    // 5.
    if (closeFlg == 1) {
        closeFlg = 0;
        _stop();
        return;
    }
    // 6.
    if (kaikiHasseiFlg == 0)
        _reload_ichiran();
}

// Replaces play_loop's work during the phenomenon: it knows only the opening and the close tap, so
// touched cells open no card.
void Bag_pop::special_loop()
{
    if (sp_startFlg == 0)
        return;
    if (pop_statsFlg == 1) {
        stepOpening();
        return;
    }
    if (closeFlg == 1) {
        closeFlg = 0;
        // Runs before _stop so that sp_startFlg is already 0 there and the cells are not restored
        // twice.
        _sp_stop();
        _stop();
    }
}

void Bag_pop::_sp_stop()
{
    sp_startFlg = 0;
    eyesMC->setVisible(false);
    eyesMC->stop();
    // The page number may not have changed while the cells were hidden, so the remembered page is
    // dropped to make the redraw happen.
    memento_reloadNo = -1;
    _reload_ichiran();
}

// A secret cell only sounds the refusal. Otherwise the cell's material number is left in
// touchItemNo for play_loop to open.
void Bag_pop::onCell(int i)
{
    IchiranItemMC* c = cell(i);
    if (c->isSecret()) {
        popkit::playSE(SoundMaster::SE_DENY);
        return;
    }
    popkit::playSE(SoundMaster::SE_PUT_GLASS);
    touchItemNo = c->getLoadIndex();
}

void Bag_pop::onPage(int delta)
{
    popkit::playSE(SoundMaster::SE_PUT_GLASS);
    setPageNo(_pageNo + delta);
    // A page turned while the eyes hold the bag draws beside them (play_loop draws only without them).
    if (kaikiHasseiFlg != 0 || sp_startFlg == 1)
        _reload_ichiran();
}

void Bag_pop::onClose()
{
    if (!popkit::atLastFrame(close_animation))
        return;
    popkit::playSE(SoundMaster::SE_PUT_GLASS);
    closeFlg = 1;
}

void Bag_pop::onShare()
{
    popkit::playSE(SoundMaster::SE_PUT_GLASS);
    // Uses the texts _reload_detail left behind, so it shares the material of the card last
    // filled.
    m_shareText = item_name + "\n" + detail_string;
    Main* m = Main::getInstance();
    if (!m || !m->myTW)
        return;
    m->myTW->_send_for_image(m_shareText, m->bitmapDataMaster ? m->bitmapDataMaster->getSnsImage() : nullptr);
}

void Bag_pop::removeTaps()
{
    popkit::untap(close_animation->child("_in.close_btn"));
    for (int i = 1; i <= CELLS; ++i)
        popkit::untap(cell(i));
    popkit::untap(right_btn);
    popkit::untap(left_btn);
    popkit::untap(_dialog->child("_in.close_btn"));
    popkit::untap(_dialog->child("_in.tw_btn"));
}

void Bag_pop::_stop()
{
    removeTaps();
    // A bag stopped from outside in the middle of the phenomenon still has to put its cells back
    // and let sp_startFlg fall to 0, which ends the phenomenon for whoever waits on it.
    if (sp_startFlg == 1)
        _sp_stop();
    to_stop();
}

void Bag_pop::_remove()
{
    _stop();
    myUser.clear();
    _dialog->stop();
    bagMC->stop();
}
