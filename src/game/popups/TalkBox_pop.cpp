/*
 * Runs a conversation in a talk box as a state machine. _start picks the pattern and the first
 * line from the open order, onTap moves statsFlg on, and play_loop steps the sub pop-ups and the
 * typewriter before runStates acts on the state. While a sub pop-up is open or writeLoop returns 1
 * the state is frozen, so a state that follows a pop-up runs only after it has closed. The
 * conversations all end in state 5, which calls _stop; the outcome is then read from myPattern.
 */
#include "game/popups/TalkBox_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/TextWrite.h"
#include "game/popups/Check_pop.h"
#include "game/popups/Qualified_pop.h"
#include "platform/text/TextField.h"

namespace {

// The well's lines ("@" is an unseen pause).
const char* const kOffer = "どうしたの？浮かない顔をしてなにか悩んでいるようだね@\nボクの悩みを解決してあげようか？";
const char* const kSpecialQuestion = "いったい何をもってきたんだい？@\n";
const char* const kQuestion = "お願いしたモノを持ってきたかい？";
const char* const kCancelQuestion = "どうしたの？お願いを取り消したいのかい？@";
const char* const kWishCancelled = "そうか･･･、また悩みがあればいつでもオイデ・・";
const char* const kCancelled = "お願いを取り消すんだね？分かったよ@\nまたお願いしたくなったらいつでも言いにおいで･･･";
const char* const kKept = "じゃあ、頑張って集めてきてね･･･";
const char* const kSpecialHandOver = "これは････";
const char* const kHandOver = "それじゃあお願いを叶えてあげるね････フフフ･･･";

constexpr int SPECIAL_ORDER = 32;

bool atLastFrame(const plat::MovieClip* c) { return c->currentFrame() == c->totalFrames(); }

} // namespace

TalkBox_pop::TalkBox_pop()
    : talkbox(child<plat::MovieClip>("talkbox"))
    , whats_wishMC(child<plat::MovieClip>("whats_wishMC"))
    , fadeBg(child("fadeBg"))
    , check_pop(child<Check_pop>("check_pop"))
    , trush_pop(child<Trush_pop>("trush_pop"))
    , qualified_pop(child<Qualified_pop>("qualified_pop"))
    , wish_pop(findChild<Base_pop>("wish_pop"))
    , list_pop(findChild<Base_pop>("list_pop"))
    , m_writer(std::make_unique<TextWrite>(*child<plat::TextField>("talkbox.in_box.in_txt")))
{
    m_writer->setMachiNoDisp("@", 6);
    for (plat::MovieClip* c : {talkbox, whats_wishMC}) {
        c->stop();
        // The clips must rest on their last frame, because onTap and state 101 wait for exactly
        // that frame.
        c->addFrameScript(c->totalFrames(), [c] { c->stop(); });
    }
    Pro::toEnabled(whats_wishMC);
    talkbox->setMouseChildren(false);
    whats_wishMC->setVisible(false);
    fadeBg->setVisible(false);
    fadeBg->setAlpha(0);
}

TalkBox_pop::~TalkBox_pop() = default;

// _remove drops the typewriter, so the pointer is tested first.
bool TalkBox_pop::isTyping() const { return m_writer && m_writer->isStart(); }

void TalkBox_pop::showTalkbox()
{
    talkbox->setVisible(true);
    talkbox->gotoAndPlay(2);
}

void TalkBox_pop::hideTalkbox()
{
    talkbox->setVisible(false);
    talkbox->stop();
}

// Replaces the line on show instead of adding to it. The typing itself advances through writeLoop
// in play_loop.
void TalkBox_pop::toWrite(const std::string& text, double speed)
{
    m_writer->clearText();
    m_writer->setWriteSpeed(speed);
    m_writer->addText(text);
    m_writer->writeStart();
}

// Also undoes what the last run left behind: after a hand-over _stop leaves fadeBg visible at full
// alpha. State 1 has no branch in runStates, so the conversation waits there for a tap.
void TalkBox_pop::_start()
{
    to_start();
    m_writer->clearText();
    whats_wishMC->setVisible(false);
    whats_wishMC->stop();
    fadeBg->setVisible(false);
    fadeBg->setAlpha(0);
    statsFlg = 1;
    endFlg = 0;
    // The handler captures this; _stop and _remove unregister it.
    main->myClickManager->addEventListener(talkbox, [this](MyEvent&) { onTap(); });
    main->myClickManager->setDownMeido(talkbox, 0);
    showTalkbox();

    int order = savedata->orderNo();
    if (order == 0) {
        myPattern = 1;
        toWrite(kOffer, 2);
    } else if (savedata->checkOrderQualified()) {
        // The two limits differ by one. Order 31 gives pattern 2 with kQuestion, 32 gives pattern
        // 4 but still kQuestion, and 33 gives pattern 4 with kSpecialQuestion.
        myPattern = order >= SPECIAL_ORDER ? 4 : 2;
        toWrite(order > SPECIAL_ORDER ? kSpecialQuestion : kQuestion, 1);
    } else {
        myPattern = 3;
        toWrite(kCancelQuestion, 1);
    }
}

// A tap on a line still being typed only completes it; the next tap moves on. Taps change the
// state in 1 and 4 alone, and not before the box has reached its last frame.
void TalkBox_pop::onTap()
{
    if (startFlg != 1 || !atLastFrame(talkbox))
        return;
    if (m_writer->isStart()) {
        m_writer->textAllWrite();
        return;
    }
    if (statsFlg == 1) {
        main->soundMaster->playSE("putglass");
        statsFlg = 201;
    } else if (statsFlg == 4) {
        main->soundMaster->playSE("putglass");
        statsFlg = 5;
    }
}

void TalkBox_pop::play_loop()
{
    if (startFlg != 1)
        return;
    Base_pop::play_loop();
    if (wish_pop.step() == ScenePop::Step::Open)
        return;
    for (Base_pop* p : {static_cast<Base_pop*>(trush_pop), static_cast<Base_pop*>(qualified_pop)}) {
        p->play_loop();
        if (p->startFlg == 1)
            return;
    }
    if (list_pop.step() == ScenePop::Step::Open)
        return;
    check_pop->play_loop();
    if (check_pop->startFlg == 1)
        return;

    // The answer is set back to 0 so that it acts once; otherwise the state would be thrown back
    // to 2 on every later frame.
    if (check_pop->clickFlg == 1) {
        check_pop->clickFlg = 0;
        statsFlg = 2;
    } else if (check_pop->clickFlg == 2) {
        check_pop->clickFlg = 0;
        // The player turned from handing over to cancelling. Without the change to 3 the closed
        // box would still report a complete order as handed over.
        myPattern = 3;
        trush_pop->_start();
        statsFlg = 13;
        return;
    }
    // Holds the states while a line is being typed, which also keeps the closing fade from running
    // on during the hand-over line.
    if (m_writer->writeLoop() == 1)
        return;
    runStates();
}

// The tests run from top to bottom in one pass, so a state set here can act in the same frame: 201
// to 2, 23 through 66 to 67, 67 to 68, and 68 to 5. The order of the blocks is therefore part of
// the timing. Where a pop-up is opened, play_loop has to step it before the next state may run.
void TalkBox_pop::runStates()
{
    if (statsFlg == 201) {
        if (myPattern == 1 || myPattern == 3) {
            statsFlg = 2;
        } else if (check_pop->startFlg == 0) {
            // The state stays 201 meanwhile; play_loop replaces it with 2 or 13 once check_pop has
            // its answer.
            check_pop->_start();
            hideTalkbox();
        }
    }
    if (statsFlg == 101) {
        if (atLastFrame(whats_wishMC)) {
            whats_wishMC->setVisible(false);
            whats_wishMC->stop();
            wish_pop.opened(openWishChoice());
            statsFlg = 3;
        }
        return;
    }
    if (statsFlg == 2) {
        if (myPattern == 1) {
            statsFlg = 101;
            main->soundMaster->playSE("wish");
            whats_wishMC->setVisible(true);
            whats_wishMC->gotoAndPlay(2);
            if (auto* blood = whats_wishMC->findChild<plat::MovieClip>("bloodMC"))
                blood->gotoAndPlay(1);
            hideTalkbox();
        } else if (myPattern == 2 || myPattern == 4) {
            qualified_pop->_start();
            statsFlg = 23;
            hideTalkbox();
        } else if (myPattern == 3) {
            trush_pop->_start();
            statsFlg = 13;
        }
        return;
    }
    if (statsFlg == 3) {
        int chosen = wishChoice();
        if (chosen == -1) {
            showTalkbox();
            toWrite(kWishCancelled, 2);
            statsFlg = 4;
            return;
        }
        select_nayamiNo = chosen;
        // The order is stored and saved before the material list opens. State 5 is set along with
        // it, so the conversation closes without another line once the list is gone.
        savedata->setOrderNo(chosen);
        savedata->_save("セーブ::オーダーを選択しました");
        list_pop.opened(openMaterialList());
        statsFlg = 5;
        hideTalkbox();
        return;
    }
    // trush_pop has closed by now and its clickFlg selects the reply. State 4 then waits for a tap
    // to close the box.
    if (statsFlg == 13) {
        showTalkbox();
        if (trush_pop->clickFlg == 1)
            toWrite(kCancelled, 1);
        else if (trush_pop->clickFlg == 2)
            toWrite(kKept, 1);
        statsFlg = 4;
    }
    if (statsFlg == 23) {
        showTalkbox();
        // Chosen by pattern and not by order number, so order 32 gets the special line here
        // although it was asked the plain question.
        toWrite(myPattern == 4 ? kSpecialHandOver : kHandOver, 1);
        statsFlg = 66;
    }
    if (statsFlg == 66) {
        fadeBg->setVisible(true);
        fadeBg->setAlpha(0);
        m_fadeFrames = 0;
        statsFlg = 67;
    }
    if (statsFlg == 67) {
        // Whole frames: exactly 12 to half, then exactly 36 to full.
        ++m_fadeFrames;
        if (m_fadeFrames < FADE_HALF_FRAMES) {
            // Frame 6 gives 0.25 and frame 12 the half with its sound. From there k counts anew: k
            // = 18 gives 0.75, and k = 36, the 48th frame, gives 1.0 and ends the fade.
            fadeBg->setAlpha(0.5 * m_fadeFrames / FADE_HALF_FRAMES);
        } else if (m_fadeFrames == FADE_HALF_FRAMES) {
            main->soundMaster->playSE("sidestory");
            fadeBg->setAlpha(0.5);
        } else {
            int k = m_fadeFrames - FADE_HALF_FRAMES;
            fadeBg->setAlpha(k >= FADE_FULL_FRAMES ? 1.0 : 0.5 + 0.5 * k / FADE_FULL_FRAMES);
            if (k >= FADE_FULL_FRAMES) {
                statsFlg = 68;
                fade_delay_cnt = 0;
            }
        }
    }
    if (statsFlg == 68) {
        // The count reaches 1 in the same frame as full alpha, so the box closes 72 frames after
        // that one, when the count is 73.
        if (++fade_delay_cnt > FADE_HOLD_FRAMES)
            statsFlg = 5;
    }
    if (statsFlg == 5)
        _stop();
}

// Closes without hiding fadeBg, which stays as the fade left it until the next _start.
void TalkBox_pop::_stop()
{
    main->myClickManager->removeEventListener(talkbox);
    to_stop();
    endFlg = 1;
}

void TalkBox_pop::_remove()
{
    // main may be null here. wish_pop and list_pop were looked up with findChild, so their
    // pointers are tested before use.
    if (main)
        main->myClickManager->removeEventListener(talkbox);
    for (Base_pop* p : {wish_pop.pop(), static_cast<Base_pop*>(trush_pop), static_cast<Base_pop*>(qualified_pop),
                        list_pop.pop()})
        if (p)
            p->_remove();
    Base_pop::_remove();
    m_writer.reset();
}
