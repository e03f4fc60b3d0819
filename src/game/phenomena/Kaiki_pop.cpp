/*
 * Pages through the phenomena and opens one of two dialogs for a tapped row. Tap handlers change
 * just the page number, tapListFlg or closeFlg; play_loop acts on them in a fixed order, with the
 * dialogs first, then a tapped row, then closing, then redrawing. The logs in savedata decide what
 * a row shows and which dialog it opens. The replay dialog answers through its endFlg and
 * savedata->regist_kaikiNo, and a filed request closes the book.
 */
#include "game/phenomena/Kaiki_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/TextReplace.h"
#include "game/frame/Utility.h"
#include "game/phenomena/Joken_pop.h"
#include "game/phenomena/KaikiRegist_pop.h"
#include "platform/core/Error.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <string>

using namespace plat;

Kaiki_pop::Kaiki_pop()
    : collectRp(std::make_unique<TextReplace>(*child<TextField>("collectBox.in_txt"))),
      close_btn(child("close_btn")),
      left_btn(child("left_btn")),
      right_btn(child("right_btn")),
      m_joken(child<Joken_pop>("joken_pop")),
      m_regist(child<KaikiRegist_pop>("regist_pop"))
{
    // The whole book fades in with its own opening.
    setSynchroBgAlpha(this, this);
    // Closed until a row opens them (the placement shows them).
    m_joken->to_stop();
    m_regist->to_stop();
    int kaikiNums = main ? main->pro->KAIKI_NUMS : 0;
    // Rounds up to whole pages: 18 phenomena give 23 / 6 = 3, and 20 give 25 / 6 = 4. With none
    // there is still one page, which the clamp in setPageNo needs.
    max_page = std::max(1, (kaikiNums + ROWS - 1) / ROWS);
    for (int i = 1; i <= ROWS; ++i) {
        rows.push_back(child<MovieClip>("listMC" + std::to_string(i)));
        rows.back()->stop();
    }
    // The dots are found by name from dot1 upwards until one is missing, so a gap in the numbering
    // ends the count.
    for (int i = 1;; ++i) {
        auto* dot = findChild<MovieClip>("dotsMC.dot" + std::to_string(i));
        if (!dot)
            break;
        dots.push_back(dot);
    }
    // Every page needs its dot; more phenomena than the art's dots is a content error.
    if (static_cast<int>(dots.size()) < max_page)
        throw DeveloperError("★ERROR:怪奇図鑑のページ数(" + std::to_string(max_page) + ")がdotsMCの点の数(" +
                             std::to_string(dots.size()) + ")より多い");
}

Kaiki_pop::~Kaiki_pop() = default;

void Kaiki_pop::setPageNo(int page) { m_pageNo = std::clamp(page, 1, max_page); }

void Kaiki_pop::_start()
{
    closeFlg = 0;
    to_start();
    registerTaps();
    // Drawn anew at every opening, so the rows show the logs as they are now.
    memento_reload_pageNo = memento_synchro_pageNo = 0;
    // Pages start at 1, so the zeroed marks force both redraws. The page number itself is kept,
    // and the book reopens where it was left.
    reloadRows();
    synchroDots();
    int met = 0;
    for (int k = 1; k <= main->pro->KAIKI_NUMS; ++k)
        if (savedata->getKaikiLog(k) > 0)
            ++met;
    collectRp->replace({{"CCC", MyUtil::Han2Zen(std::to_string(met))},
                        {"PP", MyUtil::Han2Zen(std::to_string(main->pro->KAIKI_NUMS))}});
}

void Kaiki_pop::registerTaps()
{
    MyClickManager& taps = *main->myClickManager;
    auto click = [this] { main->soundMaster->playSE("putglass"); };
    taps.addEventListener(close_btn, [this, click](MyEvent&) { click(); closeFlg = 1; });
    taps.addEventListener(left_btn, [this, click](MyEvent&) { click(); setPageNo(m_pageNo - 1); });
    taps.addEventListener(right_btn, [this, click](MyEvent&) { click(); setPageNo(m_pageNo + 1); });
    for (int i = 0; i < ROWS; ++i) {
        MovieClip* row = rows[i];
        row->setMouseChildren(false);
        taps.addEventListener(row, [this, click](MyEvent& e) {
            int k = main->myClickManager->getKey(e);
            if (k == 0)
                return;
            click();
            // Turns the row key into a phenomenon number: key 2 on page 3 gives 2 * 6 + 2 = 14.
            tapListFlg = (m_pageNo - 1) * ROWS + k;
        });
        // Keys start at 1 because the handler ignores key 0.
        taps.setKey(row, i + 1);
    }
}

void Kaiki_pop::removeTaps()
{
    if (!main)
        return;
    MyClickManager& taps = *main->myClickManager;
    for (DisplayObject* b : {close_btn, left_btn, right_btn})
        taps.removeEventListener(b);
    for (MovieClip* row : rows)
        taps.removeEventListener(row);
}

void Kaiki_pop::reloadRows()
{
    if (memento_reload_pageNo == m_pageNo)
        return;
    memento_reload_pageNo = m_pageNo;
    for (int i = 1; i <= ROWS; ++i) {
        MovieClip* row = rows[i - 1];
        int n = (m_pageNo - 1) * ROWS + i;
        // The last page may be part full: with 20 phenomena, page 4 shows 19 and 20 in its first
        // two rows and hides the other four.
        if (n > main->pro->KAIKI_NUMS) {
            row->setVisible(false);
            continue;
        }
        row->setVisible(true);
        int log = savedata->getKaikiLog(n);
        row->gotoAndStop(i % 2 == 0 ? 1 : 2);
        row->child<TextField>("title_txt")->setText(log > 0 ? main->pro->getKaikiMasta(n).getTitle() : UNKNOWN_TITLE);
        row->child("newMC")->setVisible(log == 1 || log == 2);
    }
}

void Kaiki_pop::synchroDots()
{
    if (memento_synchro_pageNo == m_pageNo)
        return;
    memento_synchro_pageNo = m_pageNo;
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i]->gotoAndStop(static_cast<int>(i) + 1 == m_pageNo ? "onFrame" : "offFrame");
    left_btn->setVisible(m_pageNo > 1);
    right_btn->setVisible(m_pageNo < max_page);
}

void Kaiki_pop::play_loop()
{
    if (startFlg == 0)
        return;
    Base_pop::play_loop();
    busy = false;
    // Read before the dialog's own step, so the end of a dialog that closes in this frame is
    // noticed in the next one. The flag is reset here, or it would be handled again.
    if (m_regist->endFlg == 1) {
        m_regist->endFlg = 0;
        if (savedata->regist_kaikiNo != 0)
            closeFlg = 1;
    }
    m_regist->play_loop();
    if (m_regist->startFlg == 1) {
        busy = true;
        return;
    }
    m_joken->play_loop();
    if (m_joken->startFlg == 1) {
        busy = true;
        return;
    }
    // Log 0 has not happened yet and gets the condition; any other value gets the replay offer.
    // The mark is cleared below so that the dialog opens once per tap.
    if (tapListFlg != 0) {
        if (savedata->getKaikiLog(tapListFlg) == 0)
            m_joken->_start(tapListFlg);
        else
            m_regist->_start(tapListFlg);
        tapListFlg = 0;
        busy = true;
        return;
    }
    // Reached only when neither dialog is open and no row waits, so a close request is held until
    // then.
    if (closeFlg == 1) {
        closeFlg = 0;
        _stop();
        return;
    }
    // Arrow taps change just the number; the new page is drawn here, and both calls return at once
    // while it is unchanged.
    reloadRows();
    synchroDots();
}

void Kaiki_pop::_stop()
{
    if (savedata)
        for (int k = 1; k <= main->pro->KAIKI_NUMS; ++k)
            if (savedata->getKaikiLog(k) >= 2)
                savedata->setKaikiLog(k, 3);
    removeTaps();
    to_stop();
}

void Kaiki_pop::_remove()
{
    // _start uses collectRp and does not make it again, so the book must not be started after
    // this.
    collectRp.reset();
    removeTaps();
    m_joken->_remove();
    m_regist->_remove();
    Base_pop::_remove();
}
