/*
 * Plays a script one row per tap through a chain of states: 1 waits for the box to open, 2 types
 * the next row, 3 waits for the background, the typing and a tap, 4 fades out and 5 closes. onTap
 * only leaves clickFlg for play_loop to read. Both players share this path; m_wish decides the tap
 * area, whether there is a background and whether the end is faded.
 */
#include "game/popups/Talk_pop.h"

#include "game/data/Pro.h"
#include "game/data/StoryFile.h"
#include "game/frame/SoundMaster.h"
#include "platform/text/TextField.h"

namespace {
constexpr double kBgStep = 1.0 / 16;
constexpr int kFadeOutFrames = 16;
} // namespace

Talk_pop::Talk_pop() : Talk_pop(false) {}

Talk_pop::Talk_pop(bool wishTalk) : m_wish(wishTalk), talkbox(child<plat::MovieClip>("talkbox"))
{
    m_writer = std::make_unique<TextWrite>(*talkbox->child<plat::TextField>("in_box.in_txt"));
    talkbox->stop();
    popkit::stopAtEnd(talkbox);
    // The wish talk takes taps on the box alone and leaves m_bg null, which switches off the
    // background steps below. The other talk takes them on the whole pop-up.
    if (m_wish) {
        popkit::shiftDown(talkbox);
        m_tapTarget = talkbox;
    } else {
        m_bg = child("_bg");
        m_tapTarget = this;
    }
}

Talk_pop::~Talk_pop() = default;

void Talk_pop::_start(StoryFile& script) { open(&script); }

// A null script is allowed: state 2 then finds no row and goes straight to the end.
void Talk_pop::open(StoryFile* script)
{
    clickFlg = 0;
    endFlg = 0;
    m_file = script;
    if (m_file)
        m_file->_reset_position();
    m_writer->clearText();
    to_start();
    popkit::tap(m_tapTarget, [this] { onTap(); }, false);
    talkbox->gotoAndPlay(2);
    statsFlg = 1;
    // The fade-out of the last run left the whole pop-up at alpha 0.
    setAlpha(1);
    if (m_bg)
        m_bg->setAlpha(0);
    m_bgFade.cancel();
    m_outFrames = 0;
}

void Talk_pop::play_loop()
{
    if (!startFlg || !m_writer)
        return;
    m_writer->writeLoop();

    if (statsFlg == 1) {
        if (!popkit::atLastFrame(talkbox))
            return;
        statsFlg = 2;
    }

    if (statsFlg == 2) {
        if (!m_file || !m_file->hasNext()) {
            statsFlg = 4;
        } else {
            const StoryFileData& row = m_file->getNext();
            m_writer->clearText();
            m_writer->addText(row.getTalkString());
            // The fade starts together with the typing, and writeLoop above keeps the text running
            // while the background changes.
            if (m_bg && !popkit::sameAlpha(m_bg->alpha(), row.getBlackAlpha()))
                m_bgFade.start(m_bg->alpha(), row.getBlackAlpha(), kBgStep);
            m_writer->writeStart();
            statsFlg = 3;
        }
    }

    if (statsFlg == 3) {
        // The fade is started only where m_bg exists, so m_bg needs no test of its own here.
        if (m_bgFade.running()) {
            m_bg->setAlpha(m_bgFade.next());
            if (m_bgFade.running())
                return;
        }
        if (m_writer->isStart())
            return;
        if (clickFlg) {
            clickFlg = 0;
            statsFlg = 2;
        }
        return;
    }

    if (statsFlg == 4) {
        if (m_wish) {
            // The wish talk closes as soon as no row is left.
            _stop();
            return;
        }
        ++m_outFrames;
        // Frame 1 gives 0.9375, frame 8 gives 0.5, and frame 16 gives 0 and closes in the same
        // pass.
        setAlpha(1.0 - static_cast<double>(m_outFrames) / kFadeOutFrames);
        if (m_outFrames >= kFadeOutFrames) {
            setAlpha(0);
            statsFlg = 5;
        }
    }

    if (statsFlg == 5)
        _stop();
}

// Taps during the typing are dropped, not used to complete the row. One that comes after the
// typing but during the background fade is kept and acts when the fade ends.
void Talk_pop::onTap()
{
    if (!m_writer || m_writer->isStart() || statsFlg != 3)
        return;
    popkit::playSE(SoundMaster::SE_CLICK);
    clickFlg = 1;
}

void Talk_pop::_stop()
{
    popkit::untap(m_tapTarget);
    to_stop();
    statsFlg = 5;
    endFlg = 1;
}

// The script belongs to the caller, so only the pointer is dropped; the missing typewriter makes
// later play_loop and onTap calls return at once.
void Talk_pop::_remove()
{
    popkit::untap(m_tapTarget);
    m_writer.reset();
    m_file = nullptr;
    Base_pop::_remove();
}

Order_Talk_pop::Order_Talk_pop() : Talk_pop(true) {}

// Without a Pro the talk opens on no script and closes by itself, so a caller waiting for endFlg
// still gets it.
void Order_Talk_pop::_start(int order)
{
    Pro* pro = popkit::pro();
    open(pro ? &pro->getWishTalkFile(order) : nullptr);
}
