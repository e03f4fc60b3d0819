/*
 * Plays a story script row by row, with background, overlay, music, effects and typed text, for
 * main stories and, with m_order set, for order stories. _start loads the script and applies its
 * first row; play_loop then drives statsFlg through 1 (date card), 2 (rows), 3 and 4 (cover fades
 * in) and 5 (player fades out) to _stop. Each row goes through applyRow for the scene and writeRow
 * for text and sound. Tap handlers only set flags, which play_loop consumes.
 */
#include "game/popups/Story_pop.h"

#include "game/data/Pro.h"
#include "game/data/StoryFile.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/TextColor.h"
#include "game/frame/Utility.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenStep.h"

#include <cmath>

namespace {

// At this step a full overlay change from 0 to 1 takes 20 frames.
constexpr double kOverlayStep = 0.05;
constexpr int kFadeFrames = 24;          // the cover's and the player's closing fades, 1/24 a frame
constexpr double kShakeMove = 1.0 / 24;  // one of the four moves of a shake cycle
constexpr double kFlashHalf = 0.7125;    // first half of the 1.425-second flash
constexpr const char* kUnknownTime = "時刻不明";
constexpr const char* kOtherWeekday = "#CCCCCC";

const char* const kAmbientLoops[] = {SoundMaster::SE_TELEPHONE, SoundMaster::SE_RIVER, SoundMaster::SE_SUMMER_NIGHT,
                                     SoundMaster::SE_WIND};

/** The seconds of the date card's clock: two full-width digits and 秒. */
std::string secondsText(int count)
{
    std::string digits = std::to_string(count);
    if (digits.size() < 2)
        digits = "0" + digits;
    return MyUtil::Han2Zen(digits) + "秒";
}

/** Seconds of a date card standing at frame f. */
int clockCount(int frame) { return static_cast<int>(std::ceil((frame - 1) / 24.0)); }

} // namespace

Story_pop::Story_pop() : Story_pop(false) {}

Story_pop::Story_pop(bool orderStory)
    : m_order(orderStory),
      storyContainer(child<plat::Container>("storyContainer")),
      blackAlpha(child("blackAlpha")),
      fadeAlpha(child("fadeAlpha")),
      story_txt(child<plat::TextField>("story_txt")),
      title_txt(child<plat::TextField>("title_txt")),
      tapMeMC(child<plat::MovieClip>("tapMeMC")),
      skip_btn(child("skip_btn"))
{
    for (plat::DisplayObject* o : {static_cast<plat::DisplayObject*>(storyContainer), static_cast<plat::DisplayObject*>(tapMeMC),
                                   static_cast<plat::DisplayObject*>(story_txt), skip_btn, static_cast<plat::DisplayObject*>(title_txt),
                                   child("partationMC")})
        popkit::shiftDown(o);
    // Saved after the tall-screen shift above, since every shake starts from and returns to this
    // point.
    m_rest = {storyContainer->x(), storyContainer->y()};
    storyContainer->removeChildren();
    m_writer = std::make_unique<TextWrite>(*story_txt);
    m_writer->clearText();
    // An order story has the white flash but no date card, and a main story the reverse. Later
    // code tests whiteBg and dateMC for null to tell which it has.
    if (m_order) {
        whiteBg = child("whiteBg");
        whiteBg->setVisible(false);
        // Mouse input is turned off so the white layer cannot catch taps while it is visible.
        whiteBg->setMouseEnabled(false);
        if (auto* c = dynamic_cast<plat::Container*>(whiteBg))
            c->setMouseChildren(false);
    } else {
        dateMC = child<plat::MovieClip>("dateMC");
        m_dateFill = std::make_unique<TextReplace>(*dateMC->child<plat::TextField>("_in.date_txt"));
        m_timeFill = std::make_unique<TextReplace>(*dateMC->child<plat::TextField>("_in.times_txt"));
        dateMC->stop();
        popkit::stopAtEnd(dateMC);
    }
    tapMeMC->gotoAndStop(1);
    tapMeMC->setVisible(false);
}

Story_pop::~Story_pop() = default;

// Falls back to number 1 of the same series when the library lacks the symbol: without Story_7,
// number 7 gives Story_1.
std::string Story_pop::backgroundSymbol(int n) const
{
    const std::string prefix = m_order ? "SideStory_" : "Story_";
    plat::SymbolLibrary* lib = popkit::library();
    std::string name = prefix + std::to_string(n);
    return lib && lib->has(name) ? name : prefix + "1";
}

// For an order story n is the order's number, used for both its script and its title. The state of
// the last run is cleared first, because a player can be started again.
void Story_pop::_start(int n, bool skipMode)
{
    setAlpha(1);
    storyContainer->setVisible(true);
    m_playStoryNo = n;
    clickFlg = 0;
    skipFlg = 0;
    clickOkFlg = 0;
    endFlg = 0;
    fadeAlpha->setAlpha(0);
    m_coverFrames = m_outFrames = 0;
    m_train = 0;

    to_start();
    // The cover doubles as the tap area for advancing the text, even at alpha 0; a press must not
    // darken it.
    popkit::tap(fadeAlpha, [this] { onCoverTap(); }, false);
    popkit::tap(skip_btn, [this] { onSkip(); });

    fillHeadings();

    Pro* pro = popkit::pro();
    m_file = pro ? &(m_order ? pro->getSideStoryFile(n) : pro->getStoryFile(n)) : nullptr;
    m_row = nullptr;
    if (m_file) {
        // The script belongs to Pro and keeps its reading position, so a story skipped halfway has
        // to be rewound. m_file and m_row only point into it.
        m_file->_reset_position();
        if (m_file->hasNext()) {
            m_row = &m_file->getNext();
            // The first row sets the scene before the date card plays; its text waits in m_row
            // until play_loop leaves state 1.
            applyRow(*m_row, true);
            next_frame = m_row->getFrameNo();
            if (m_bgClip)
                m_bgClip->gotoAndStop(next_frame);
        }
    }

    m_writer->clearText();
    skip_btn->setVisible(skipMode);
    if (!m_row) {
        // A script without rows has nothing to show: straight to the closing.
        if (dateMC)
            dateMC->setVisible(false);
        statsFlg = 3;
        return;
    }
    statsFlg = 1;
    if (dateMC) {
        popkit::playSE(SoundMaster::SE_CLOCK);
        dateMC->gotoAndPlay(2);
        dateMC->setVisible(true);
    }
}

void Story_pop::fillHeadings()
{
    Pro* pro = popkit::pro();
    if (!pro)
        return;
    if (m_order) {
        const OrderData* o = pro->getOrder(m_playStoryNo);
        title_txt->setText(o ? o->getTitle() : "");
        return;
    }
    const MainStoryTitleMasta& t = pro->mainStoryTitleMasta;
    const std::string& weekday = t.getMainStoryYoubi(m_playStoryNo);
    const char* colour = weekday == "日" ? TextColor::RED : weekday == "土" ? TextColor::BLUE : kOtherWeekday;
    m_dateFill->replace({{"DATE", MyUtil::Han2Zen(t.getMainStoryDates(m_playStoryNo))},
                         {"YY", std::string("<font color='") + colour + "'>" + weekday + "</font>"}});
    // The card is about to play from frame 2: its clock starts there, never at the last run's frame.
    write_minute = clockCount(2);
    writeTimeLine(write_minute);
    title_txt->setText(t.getMainStoryTitle(m_playStoryNo));
}

void Story_pop::writeTimeLine(int count)
{
    Pro* pro = popkit::pro();
    if (!pro || !m_timeFill)
        return;
    const std::string& time = pro->mainStoryTitleMasta.getMainStoryTimes(m_playStoryNo);
    // An unknown time is shown without seconds, so its clock does not appear to run.
    m_timeFill->replace({{"TIME", time}, {"SEC", time == kUnknownTime ? std::string() : secondsText(count)}});
}

// Frames 2 to 25 give a count of 1 and frame 26 gives 2, so the text is rewritten once per 24
// frames instead of on each loop.
void Story_pop::clock()
{
    int count = clockCount(dateMC->currentFrame());
    if (count == write_minute)
        return;
    write_minute = count;
    writeTimeLine(count);
}

void Story_pop::applyRow(const StoryFileData& row, bool firstRow)
{
    // The clip is kept while rows ask for the same background. m_loadedBgNo holds the number asked
    // for, not the fallback used, so a fallback clip is not rebuilt for every row.
    if (row.getUseBackGroundNo() != m_loadedBgNo || !m_bgClip) {
        if (m_bgClip)
            m_bgClip->removeFromParent();
        m_bgClip = nullptr;
        if (plat::SymbolLibrary* lib = popkit::library()) {
            m_bgClip = lib->createClip(backgroundSymbol(row.getUseBackGroundNo()));
            m_bgClip->gotoAndStop(1);
            storyContainer->addChild(m_bgClip);
        }
        m_loadedBgNo = row.getUseBackGroundNo();
    }

    // An order story opens with its overlay already in place, and cancel drops a fade left from an
    // earlier run. Other rows fade from the present alpha: 0 to 0.6 takes 12 frames.
    if (m_order && firstRow) {
        m_overlay.cancel();
        blackAlpha->setAlpha(row.getBlackAlpha());
    } else if (!popkit::sameAlpha(blackAlpha->alpha(), row.getBlackAlpha())) {
        m_overlay.start(blackAlpha->alpha(), row.getBlackAlpha(), kOverlayStep);
    }

    // Only the wanted frame is noted here; play_loop switches the clip once the overlay fade and
    // the first half of a flash are over.
    if (m_bgClip && m_bgClip->currentFrame() != row.getFrameNo())
        next_frame = row.getFrameNo();

    if (SoundMaster* s = popkit::sound()) {
        if (row.getBgmID() == StoryFileData::STOP)
            s->stopBGM();
        else
            s->playBGM(row.getBgmID());
    }

    if (!m_order) {
        // The train sound belongs to frame 3 of background 1. m_train remembers whether it is on,
        // so consecutive rows with that picture do not start it again.
        int train = row.getUseBackGroundNo() == 1 && row.getFrameNo() == 3 ? 1 : 0;
        if (train != m_train) {
            m_train = train;
            if (train)
                popkit::playSE(SoundMaster::SE_DRIVING_TRAIN);
            else
                popkit::stopSE(SoundMaster::SE_DRIVING_TRAIN);
        }
    }
}

void Story_pop::writeRow(const StoryFileData& row)
{
    // The writer gets the reciprocal, so a text speed of 20 becomes 0.05; the script's speed must
    // not be 0.
    m_writer->setWriteSpeed(1.0 / row.getTextSpeed());
    frame_cnt = 0;
    int fps = Main::getInstance() ? Main::getInstance()->fps : 24;
    // The tolerance keeps a product that lands just under a whole number from losing a frame; at
    // 24 fps, 1.5 seconds gives 36.
    wait_frame = static_cast<int>(fps * row.getWaitSec() + 1e-9);

    const std::string line = row.getChar() == StoryFileData::NARRATION ? row.getTalkString() : row.getChar() + ":" + row.getTalkString();
    m_writer->clearColor();
    m_writer->setColor(line, Pro::getCharNameColor(row.getChar()));
    m_writer->addText(line);
    m_writer->writeStart();

    // When the next row's text has at most one character, the tap is set in advance, so play_loop
    // moves on by itself after this row's wait.
    if (m_file && m_file->hasNext() && m_file->getNextStringLength() <= 1)
        clickFlg = 1;

    // Taps stay refused until this row is fully written and its wait is over.
    clickOkFlg = 0;
    popkit::stopSE(SoundMaster::SE_TYPING);
    popkit::playSE(SoundMaster::SE_TYPING);

    if (row.getVibrate() > 0)
        shake(row.getVibrate());

    const std::string& se = row.getSoundEffect();
    // The stop mark ends the ambient loops only; an empty entry or the no-sound mark leaves
    // running effects alone.
    if (se == StoryFileData::STOP) {
        for (const char* loop : kAmbientLoops)
            popkit::stopSE(loop);
    } else if (!se.empty() && se != StoryFileData::NO_SOUND) {
        popkit::playSE(se.c_str());
    }

    // Only the row with index 6 of orders 6 and 9 flashes, at full strength for 6 and at 0.3 for
    // 9.
    if (m_order && row.getArrayIndex() == 6) {
        if (m_playStoryNo == 6)
            flash(1);
        else if (m_playStoryNo == 9)
            flash(0.3);
    }
}

// Takes the next row and applies its scene before starting its text; with no row left it does
// nothing, and play_loop tests for that beforehand.
void Story_pop::advance()
{
    if (!m_file || !m_file->hasNext())
        return;
    m_row = &m_file->getNext();
    applyRow(*m_row, false);
    writeRow(*m_row);
}

void Story_pop::shake(double seconds)
{
    plat::TweenManager* tw = popkit::tweens();
    if (!tw)
        return;
    // A shake cut short leaves the container off its place, so it is put back before the new one
    // begins.
    if (m_shake.valid()) {
        m_shake.kill();
        storyContainer->setPosition(m_rest.x, m_rest.y);
    }
    // The offsets are drawn once per shake, so all its cycles swing along the same line through
    // the rest position.
    double dx = MyUtil::xGetRandom(5, 10);
    double dy = MyUtil::xGetRandom(5, 10);
    // A cycle is 4/24 s; the small tolerance keeps 0.5 s at 3 cycles.
    int cycles = static_cast<int>(std::ceil(seconds * 6 - 1e-9));
    plat::DisplayObject* c = storyContainer;
    plat::TweenStep cycle = plat::Tween::sequence({
        plat::Tween::to(c, {.x = m_rest.x - dx, .y = m_rest.y - dy}, kShakeMove),
        plat::Tween::to(c, {.x = m_rest.x, .y = m_rest.y}, kShakeMove),
        plat::Tween::to(c, {.x = m_rest.x + dx, .y = m_rest.y + dy}, kShakeMove),
        plat::Tween::to(c, {.x = m_rest.x, .y = m_rest.y}, kShakeMove),
    });
    m_shake = tw->play(plat::Tween::repeat(cycle, cycles), this);
}

void Story_pop::flash(double a)
{
    plat::TweenManager* tw = popkit::tweens();
    if (!tw || !whiteBg)
        return;
    if (m_flash.valid())
        m_flash.kill();
    whiteBg->setAlpha(0);
    whiteBg->setVisible(true);
    plat::DisplayObject* w = whiteBg;
    auto up = [w, a](double s) { return plat::Tween::fromTo(w, {.alpha = 0}, {.alpha = a}, s); };
    auto down = [w, a](double s) { return plat::Tween::fromTo(w, {.alpha = a}, {.alpha = 0}, s); };
    // One cycle lasts 1 + 1 + 3 + 1 + 1 = 7 frames of 1/24 second: a blink, a pause and a second
    // blink.
    plat::TweenStep cycle = plat::Tween::sequence({up(1.0 / 24), down(1.0 / 24), plat::Tween::delay(3.0 / 24), up(1.0 / 24), down(1.0 / 24)});
    // Two cycles and the last rise take 15/24 = 0.625 seconds, and the 0.8-second fall brings the
    // total to 1.425. The half point thus comes just after the final peak.
    m_flash = tw->play(plat::Tween::sequence({cycle, cycle, up(1.0 / 24), down(0.8), plat::Tween::call([w] { w->setVisible(false); })}), this);
}

bool Story_pop::flashInFirstHalf() const { return m_flash.isPlaying() && m_flash.position() < kFlashHalf; }

void Story_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();

    // The overlay fade goes first, and the background frame changes only when it has ended. During
    // a flash the change also waits for the half point, so it happens while the white layer is
    // lit.
    if (m_overlay.running())
        blackAlpha->setAlpha(m_overlay.next());
    else if (m_bgClip && m_bgClip->currentFrame() != next_frame && !flashInFirstHalf())
        m_bgClip->gotoAndStop(next_frame);

    // A skip leaves the date card or the rows for state 3, and the closing begins further down in
    // the same loop.
    if (skipFlg) {
        skipFlg = 0;
        if (statsFlg < 3)
            statsFlg = 3;
    }

    m_writer->writeLoop();

    if (statsFlg == 1) {
        if (dateMC) {
            clock();
            if (popkit::atLastFrame(dateMC)) {
                statsFlg = 2;
                dateMC->stop();
                dateMC->setVisible(false);
                // m_row is set here, because _start enters state 1 only when the script has a
                // first row.
                writeRow(*m_row);
            }
        } else {
            statsFlg = 2;
            writeRow(*m_row);
        }
    }

    if (statsFlg == 2) {
        // While the writer is still typing, the tap hint stays hidden and nothing below may run.
        if (m_writer->isStart()) {
            tapMeMC->gotoAndStop(1);
            tapMeMC->setVisible(false);
            return;
        }
        popkit::stopSE(SoundMaster::SE_TYPING);
        ++frame_cnt;
        // frame_cnt is raised first, so a wait of 12 is met on the twelfth loop after the typing
        // ends; an overlay fade can hold the row longer.
        if (frame_cnt < wait_frame || m_overlay.running())
            return;
        // An order story also waits for the whole flash and for the pending background frame, so a
        // quick advance cannot cut them off.
        if (m_order && (flashRunning() || (m_bgClip && m_bgClip->currentFrame() != next_frame)))
            return;
        clickOkFlg = 1;
        if (!tapMeMC->visible()) {
            tapMeMC->setVisible(true);
            tapMeMC->gotoAndPlay(1);
        }
        // clickFlg comes from a tap or from writeRow's automatic advance. It is cleared before
        // advance, because writeRow may set it again for the new row.
        if (clickFlg) {
            clickFlg = 0;
            if (!m_file || !m_file->hasNext()) {
                statsFlg = 3;
            } else {
                advance();
                tapMeMC->gotoAndStop(1);
                tapMeMC->setVisible(false);
            }
        }
    }

    // States 3 and 4 run in the same loop, so the cover already has alpha 1/24 on the loop that
    // starts the closing.
    if (statsFlg == 3) {
        fadeAlpha->setAlpha(0);
        m_coverFrames = 0;
        statsFlg = 4;
    }

    if (statsFlg == 4) {
        ++m_coverFrames;
        fadeAlpha->setAlpha(static_cast<double>(m_coverFrames) / kFadeFrames);
        // The contents are hidden only now that the cover is at full alpha, so their disappearance
        // is not seen.
        if (m_coverFrames >= kFadeFrames) {
            statsFlg = 5;
            m_outFrames = 0;
            title_txt->setText("");
            m_writer->clearText();
            storyContainer->setVisible(false);
            tapMeMC->setVisible(false);
            skip_btn->setVisible(false);
            if (dateMC)
                dateMC->setVisible(false);
        }
        // The player's own fade starts with the next frame, so the closing
        // lasts 24 frames of cover and 24 of fade-out.
        return;
    }

    if (statsFlg == 5) {
        ++m_outFrames;
        setAlpha(1.0 - static_cast<double>(m_outFrames) / kFadeFrames);
        if (m_outFrames >= kFadeFrames)
            _stop();
    }
}

void Story_pop::onCoverTap()
{
    // A tap counts once per row, and not at all while an automatic advance is pending, because
    // clickFlg is already 1.
    if (clickOkFlg != 1 || clickFlg != 0 || statsFlg != 2)
        return;
    popkit::playSE(SoundMaster::SE_CLICK);
    clickFlg = 1;
}

void Story_pop::onSkip()
{
    // Once the closing has begun a skip has nothing left to do, so it is ignored without a click
    // sound.
    if (skipFlg || statsFlg >= 3)
        return;
    popkit::playSE(SoundMaster::SE_CLICK);
    skipFlg = 1;
}

// An order story ends only its typing sound, while a main story silences all effects, ambient
// loops and train included. Music is left as it is.
void Story_pop::_stop()
{
    popkit::untap(fadeAlpha);
    popkit::untap(skip_btn);
    to_stop();
    endFlg = 1;
    statsFlg = 0;
    if (m_order)
        popkit::stopSE(SoundMaster::SE_TYPING);
    else if (SoundMaster* s = popkit::sound())
        s->stopSEAll();
    // The closing fade ended at alpha 0, so the player is made opaque again after it has been
    // stopped.
    setAlpha(1);
    m_writer->clearColor();
}

void Story_pop::_remove()
{
    popkit::untap(fadeAlpha);
    popkit::untap(skip_btn);
    // Both tweens move objects inside this player, so they are ended before the base class removes
    // it.
    m_shake.kill();
    m_flash.kill();
    Base_pop::_remove();
}
