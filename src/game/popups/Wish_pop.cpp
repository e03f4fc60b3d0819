/*
 * Offers the orders of the current story step and reports the one chosen. A tap stores the result
 * in chooseNo: 0 for nothing yet, an order number, or -1 for a cancel. play_loop then runs the
 * dialog backwards, lets order_talk_pop play the words for a chosen order and closes.
 * decide_nayamiNo receives the result only at the close.
 */
#include "game/popups/Wish_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/PopupKit.h"
#include "game/popups/Talk_pop.h"
#include "platform/text/TextField.h"

Wish_pop::Wish_pop() : _dialogs(child<plat::MovieClip>("_dialogs")), order_talk_pop(child<Order_Talk_pop>("order_talk_pop"))
{
    setSynchroBgAlpha(child("_bg"), this);
    _dialogs->stop();
    popkit::stopAtEnd(_dialogs);
    for (const char* name : {"_bg", "midashi"})
        if (plat::DisplayObject* o = _dialogs->getChildByName(name)) {
            // These two lie in the dialog with the choices and must not take the taps meant for
            // them.
            o->setMouseEnabled(false);
            if (auto* c = dynamic_cast<plat::Container*>(o))
                c->setMouseChildren(false);
        }
    for (int k = 1; k <= CHOICES; ++k) {
        plat::MovieClip* in = _dialogs->child<plat::MovieClip>("sentakushi" + std::to_string(k) + "._in");
        in->stop();
        in->setMouseChildren(false);
        // m_choices, view_orderList and jokenList are all indexed by the choice number, from 1 to
        // CHOICES.
        m_choices[static_cast<size_t>(k)] = in;
    }
}

void Wish_pop::_start()
{
    to_start();
    for (int k = 1; k <= CHOICES; ++k)
        popkit::tap(m_choices[static_cast<size_t>(k)], [this, k] { onChoice(k); });
    popkit::tap(_dialogs->child("cancel_btn._in"), [this] { onCancel(); });
    _dialogs->gotoAndPlay(2);
    chooseNo = 0;
    decide_nayamiNo = 0;
    statsFlg = 0;
    fillChoices();
}

void Wish_pop::fillChoices()
{
    Pro* pro = popkit::pro();
    if (!pro || !savedata)
        return;
    story_step = savedata->story_step();
    const std::vector<int>& hasseiList = pro->storyOrderMasta.getHasseiOrder(story_step);
    for (int k = 1; k <= CHOICES; ++k) {
        auto i = static_cast<size_t>(k);
        plat::MovieClip* in = m_choices[i];
        // The list counts from 0 and the choices from 1. With two orders listed, choice 2 reads
        // entry 1, while choice 3 finds no entry and gets 0, which hides it.
        int order = i - 1 < hasseiList.size() ? hasseiList[i - 1] : 0;
        const OrderData* data = order > 0 ? pro->getOrder(order) : nullptr;
        // A step that lists fewer orders shows fewer choices (the choice's
        // own clip is animated by the dialog, so its face is hidden).
        view_orderList[i] = data ? order : 0;
        in->setVisible(data != nullptr);
        if (!data) {
            jokenList[i] = 0;
            continue;
        }
        // Both conditions must hold. An order that needs 3 clears stays locked at 2 even if its
        // story has been seen; it is shown on frame 2 without title or candle, and a tap on it is
        // refused.
        bool open = savedata->getGameClearCnt() >= data->getUnlockGameClearCount() &&
                    savedata->checkContainHistory(data->getMustHistoryStoryNo());
        jokenList[i] = open ? 1 : 0;
        in->gotoAndStop(open ? 1 : 2);
        in->child<plat::TextField>("naiyo_txt")->setText(open ? data->getTitle() : "");
        in->child("candleMC")->setVisible(open);
        in->child("clearedMark")->setVisible(savedata->getOrderClearList(order) > 0);
    }
}

// A locked choice leaves chooseNo at 0, so the dialog stays open. Once play_loop has seen a choice
// the state is no longer 0 and further choices are ignored.
void Wish_pop::onChoice(int k)
{
    auto i = static_cast<size_t>(k);
    if (statsFlg != 0 || view_orderList[i] == 0)
        return;
    if (jokenList[i] != 1) {
        popkit::playSE(SoundMaster::SE_DENY);
        return;
    }
    popkit::playSE(SoundMaster::SE_SELECT_ORDER);
    chooseNo = view_orderList[i];
}

void Wish_pop::onCancel()
{
    // Not tied to a state: a cancel before the close turns any choice into -1.
    popkit::playSE(SoundMaster::SE_CLICK);
    chooseNo = -1;
}

void Wish_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    // The talk is stepped first and holds the dialog's own states while it is open. Its endFlg is
    // set back here, or the next opening would close at once.
    order_talk_pop->play_loop();
    if (order_talk_pop->startFlg)
        return;
    if (order_talk_pop->endFlg == 1) {
        order_talk_pop->endFlg = 0;
        _stop();
        return;
    }
    if (statsFlg == 0 && chooseNo != 0)
        statsFlg = 1;
    if (statsFlg == 1) {
        // The dialog runs back to frame 2, one frame per pass, before the talk may start.
        if (_dialogs->currentFrame() > 2) {
            _dialogs->prevFrame();
            return;
        }
        statsFlg = 2;
        // chooseNo is read only now, so a cancel during the run back skips the talk, and the next
        // pass closes with -1.
        if (chooseNo > 0)
            order_talk_pop->_start(chooseNo);
        return;
    }
    if (statsFlg == 2 && chooseNo == -1)
        _stop();
}

// Publishes the result. Called before any choice it leaves 0, which is neither an order nor a
// cancel.
void Wish_pop::_stop()
{
    to_stop();
    decide_nayamiNo = chooseNo;
}
