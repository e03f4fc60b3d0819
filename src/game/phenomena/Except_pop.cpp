/*
 * Runs one registered performance at a time as a state machine stepped once per frame by
 * play_loop. _start builds the performance for a number from the factory table, with its clip if
 * it names one, and stepStates forwards frames to it until it sets STATE_END. The end step
 * silences it, then either opens the result card and waits in STATE_RESULT or closes at once.
 * _callResult enters directly at that end step. _stop is the common way out: it releases the
 * performance and its images, raises endFlg and resets the flags of the owner's location.
 */
#include "game/phenomena/Except_pop.h"

#include "game/data/Savedata.h"
#include "game/field/LocationArea.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/phenomena/CollectKaiki_pop.h"
#include "game/phenomena/KaikiLogState.h"
#include "game/scenes/LocationScene.h"
#include "platform/core/Error.h"
#include "platform/display/Stage.h"
#include "platform/host/Application.h"
#include "platform/render/Bitmap.h"

#include <map>

namespace {

// Built on the first call, so a registration finds the table ready whatever the order of static
// initialisation.
std::map<int, PerformanceFactory>& performances()
{
    static std::map<int, PerformanceFactory> table;
    return table;
}

// The effects a performance may leave sounding; the end step stops them.
const char* const kStoppedAtEnd[] = {"shadow", "zizou", "bugsound", "calling", "writing_board",
                                     "baby", "blood", "mokugyo", "sidestory", "reversesound"};

constexpr int kWorkWidth = 840, kWorkHeight = 1160;
constexpr double kWorkX = -100, kWorkY = -100;

} // namespace

// A colour channel of 200 becomes -1 * 200 + 255 = 55, while alpha keeps its multiplier of 1.
const plat::ColorTransform Except_pop::negativeCT{-1, -1, -1, 1, 255, 255, 255, 0};
const plat::ColorTransform Except_pop::normalCT{};

Except_pop::Except_pop() : collect_kaiki_pop(child<CollectKaiki_pop>("_collect_kaiki_pop"))
{
    setSynchroBgAlpha(child("_bg"), this);
}

Except_pop::~Except_pop() = default;

Except_pop& Except_pop::shared()
{
    Main* m = Main::getInstance();
    auto* p = m ? dynamic_cast<Except_pop*>(m->callException_pop()) : nullptr;
    if (!p)
        throw plat::DeveloperError("★ERROR:Except_popが怪奇現象プレイヤーのクラスで作られていない");
    return *p;
}

void Except_pop::registerPerformance(int number, PerformanceFactory factory) { performances()[number] = std::move(factory); }

bool Except_pop::hasPerformance(int number) { return performances().count(number) != 0; }

// --- entry points ----------------------------------------------------------------

void Except_pop::_start(int pattern)
{
    to_start();
    endFlg = 0;
    chudanFlg = 0;
    playNo = pattern;
    tapFlg = 0;

    closeCard();
    // Must come before the new performance is assigned, because it disposes of whatever
    // m_performance holds and resets it.
    disposeImages();
    auto it = performances().find(pattern);
    if (it == performances().end()) {
        // Not performed here (yet): the player closes on its next step and nothing is collected.
        statsFlg = STATE_CLOSE;
        return;
    }
    m_performance = it->second();
    std::string symbol = m_performance->symbol(iOS());
    if (!symbol.empty()) {
        setTakesTaps(true);
        plat::Ref<plat::DisplayObject> o = main->host().createSymbol(symbol);
        auto* clip = dynamic_cast<plat::MovieClip*>(o.get());
        if (!clip)
            throw plat::DeveloperError("★ERROR:怪奇現象のシンボル" + symbol + "がクリップではない");
        m_kaikiMC = plat::Ref<plat::MovieClip>(clip);
        m_kaikiMC->setName(symbol); // input scripts reach it by path ("root.Except_pop.Kaiki_3")
        m_kaikiMC->setPosition(kWorkX, kWorkY);
        addChild(m_kaikiMC);
        m_kaikiMC->gotoAndPlay(2);
    }
    // Runs last because it may use the clip, and it has to give statsFlg its first state: until
    // then the value of the previous run stands.
    m_performance->setUp(*this);
}

void Except_pop::_callResult(int pattern)
{
    to_start();
    endFlg = 0;
    chudanFlg = 0;
    playNo = pattern;
    statsFlg = STATE_END;
}

// --- per-frame step ------------------------------------------------------------------

void Except_pop::play_loop()
{
    busy = false;
    if (startFlg == 0)
        return;
    Base_pop::play_loop();
    busy = stepStates();
    if (busy && chudanFlg == 1) {
        // Back from the background: a performance that holds the scene ends now.
        statsFlg = STATE_END;
        // The second step in the same frame runs endStep at once, so busy stays true only if a
        // result card is open.
        busy = stepStates();
    }
    // Dropped even when the player was not busy, so a performance that is waiting on its host
    // carries on after a suspension.
    chudanFlg = 0;
}

bool Except_pop::stepStates()
{
    // An open card takes the whole frame. If it closes during its own step, the state below is
    // handled in the same frame.
    if (collect_kaiki_pop->startFlg == 1) {
        collect_kaiki_pop->play_loop();
        if (collect_kaiki_pop->startFlg == 1)
            return true;
    }
    bool performing = statsFlg != STATE_END && statsFlg != STATE_RESULT && statsFlg != STATE_CLOSE;
    if (performing && m_performance) {
        m_performance->step(*this);
        // A performance that has just ended falls through to the switch, so the end step runs
        // without losing a frame.
        if (statsFlg != STATE_END)
            return m_performance->busy(statsFlg);
    }
    switch (statsFlg) {
    case STATE_END:
        return endStep();
    case STATE_RESULT:
        if (collect_kaiki_pop->endFlg == 1)
            statsFlg = STATE_CLOSE;
        return true;
    case STATE_CLOSE:
        _stop();
        return false;
    default:
        return true;
    }
}

bool Except_pop::endStep()
{
    // Performances that wait on their host turn taps off, and the card needs them to be closed.
    setTakesTaps(true);
    if (SoundMaster* s = sound())
        for (const char* id : kStoppedAtEnd)
            s->stopSE(id);
    if (bgmChudanFlg == 1) {
        bgmChudanFlg = 0;
        if (SoundMaster* s = sound())
            s->rePlayBGM();
    }
    // Only hidden here; the clip and the capture are released by disposeImages when the player
    // closes.
    if (m_kaikiMC) {
        m_kaikiMC->setVisible(false);
        m_kaikiMC->stop();
    }
    if (m_myBmp)
        m_myBmp->setVisible(false);

    // Without save data the phenomenon counts as seen, which skips the branch below and its use of
    // savedata.
    int log = savedata ? savedata->getKaikiLog(playNo) : KaikiLogState::KAIKI_LOG_SEEN;
    if (log == KaikiLogState::KAIKI_LOG_NONE || log == KaikiLogState::KAIKI_LOG_HASSEI) {
        // Recorded before the card opens, so another pass through this step for the same number
        // closes the player instead of showing the card again.
        savedata->setKaikiLog(playNo, KaikiLogState::KAIKI_LOG_COLLECTED);
        savedata->_save("Except_pop:怪奇現象の発生ログをセーブ2");
        // Above a follow-up clip added during the performance, which may still hold its last frame.
        raiseChild(collect_kaiki_pop);
        collect_kaiki_pop->_start(playNo);
        statsFlg = STATE_RESULT;
        return true;
    }
    statsFlg = STATE_CLOSE;
    _stop();
    return false;
}

// --- closing ----------------------------------------------------------------------------

void Except_pop::_stop()
{
    // A card left open (the player closed from outside) would block the next performance with no taps to close it.
    closeCard();
    disposeImages();
    if (MyClickManager* t = taps())
        t->removeEventListenerAll(this);
    to_stop();
    endFlg = 1;
    if (myUser.get())
        toLocationClose();
}

void Except_pop::_remove()
{
    if (MyClickManager* t = taps())
        t->removeEventListenerAll(this);
    disposeImages();
    closeCard();
    // Cleared before _stop so that toLocationClose is not called on a scene that is being deleted.
    myUser.clear();
    _stop();
}

void Except_pop::closeCard()
{
    if (collect_kaiki_pop->startFlg == 1)
        collect_kaiki_pop->_stop();
}

// Each part is tested and then nulled, so the second call made when _remove goes on to _stop finds
// nothing to do. The performance is disposed of first, while the player's clip and capture still
// exist.
void Except_pop::disposeImages()
{
    if (m_performance)
        m_performance->dispose(*this);
    m_performance.reset();
    if (m_kaikiMC) {
        if (MyClickManager* t = taps())
            t->removeEventListenerAll(m_kaikiMC.get());
        m_kaikiMC->stop();
        m_kaikiMC->removeFromParent();
        m_kaikiMC = nullptr;
    }
    if (m_myBmp) {
        m_myBmp->removeFromParent();
        m_myBmp = nullptr;
    }
    // The pixel data goes after the bitmap that shows it has left the display.
    if (m_myBd) {
        m_myBd->dispose();
        m_myBd = nullptr;
    }
}

// A location's stage waits on the player through its phenomenon flags, and
// phenomenon 14's mask may still show.
void Except_pop::toLocationClose()
{
    auto* location = dynamic_cast<LocationScene*>(myUser.get());
    if (!location)
        return;
    if (LocationArea* stage = location->myLocationMC) {
        stage->kaikiPlayFlg = 0;
        // Left at 1, this would count as the stage's answer on the first step of the next hosted
        // performance.
        stage->callExceptResultFlg = 0;
    }
    location->toCloseHannya();
}

// --- for the performances --------------------------------------------------------------------

plat::Bitmap* Except_pop::makeCapture()
{
    m_myBd = plat::BitmapData::create(kWorkWidth, kWorkHeight, false, 0xffffffff);
    // Shifting by (100, 100) puts scene point (-100, -100) at pixel (0, 0), so the capture reaches
    // scene point (740, 1060). With no owner it stays plain white.
    if (plat::DisplayObject* scene = owner())
        m_myBd->draw(*scene, plat::Matrix::translation(-kWorkX, -kWorkY), {}, plat::Rect{0, 0, kWorkWidth, kWorkHeight});
    m_myBmp = plat::Bitmap::create(m_myBd);
    addChild(m_myBmp);
    return m_myBmp.get();
}

void Except_pop::pauseMusic()
{
    if (SoundMaster* s = sound())
        s->chudanBGM();
    bgmChudanFlg = 1;
}

void Except_pop::remember()
{
    if (plat::Stage* s = stage()) {
        memento_stage_x = s->mouseX();
        memento_stage_y = s->mouseY();
    }
}

void Except_pop::checkTapFlg()
{
    // A tap not yet used keeps its flag and leaves the remembered point alone.
    if (tapFlg == 1)
        return;
    plat::Stage* s = stage();
    if (!s)
        return;
    if (s->mouseX() != memento_stage_x || s->mouseY() != memento_stage_y) {
        memento_stage_x = s->mouseX();
        memento_stage_y = s->mouseY();
        tapFlg = 1;
    }
}

// Each tap is used once: with (100, 200) remembered and the pointer now at (150, 200), the first
// call returns true and the next returns false until the pointer moves again.
bool Except_pop::takeTap()
{
    checkTapFlg();
    if (tapFlg != 1)
        return false;
    tapFlg = 0;
    return true;
}

double Except_pop::pointerX() const
{
    plat::Stage* s = stage();
    return s ? s->mouseX() : 0;
}

void Except_pop::setTakesTaps(bool on)
{
    setMouseEnabled(on);
    setMouseChildren(on);
}

// Null without an application object, so callers test the result before using it.
SoundMaster* Except_pop::sound() const { return main ? main->soundMaster.get() : nullptr; }
MyClickManager* Except_pop::taps() const { return main ? main->myClickManager.get() : nullptr; }
bool Except_pop::iOS() const { return main && main->isOS() == "iOS"; }
