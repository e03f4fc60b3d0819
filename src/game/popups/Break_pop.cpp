/*
 * Shows a title card with an optional rectangle ad and reports its close through endFlg. Both
 * openings reset the state and call layoutCheck, which hides the dialog; the first play_loop step
 * then reveals it, starts the ad and registers the close tap. The tap sets clickFlg, and play_loop
 * answers it with _stop.
 */
#include "game/popups/Break_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/PopupKit.h"
#include "game/services/ads/Ad.h"
#include "platform/text/TextField.h"

Break_pop::Break_pop()
    : _dialog(child<plat::MovieClip>("_dialog")),
      titleMC(_dialog->child("_in.titleMC")),
      title_txt(_dialog->child<plat::TextField>("_in.titleMC.title_txt")),
      rect_510(_dialog->child("_in.rect_510")),
      _waku(_dialog->child("_in._waku")),
      close_btn(_dialog->child("_in.close_btn"))
{
    for (plat::DisplayObject* o : {rect_510, _waku, titleMC, close_btn})
        popkit::shiftDown(o);
    // Read after the shiftDown calls; this is the height layoutCheck restores when an opening with
    // ads follows one without.
    m_titleHomeY = titleMC->y();
    m_title = std::make_unique<TextReplace>(*title_txt);
}

Break_pop::~Break_pop() = default;

void Break_pop::layoutCheck()
{
    _dialog->setVisible(false);
    // Asked once for each opening, so the title's position and the later ad start in play_loop
    // agree even if the ad state changes in between.
    sinsaCheck = popkit::adsLive();
    if (!sinsaCheck) {
        _waku->setVisible(false);
        titleMC->setY(TITLE_Y_WITHOUT_ADS);
    } else {
        titleMC->setY(m_titleHomeY);
        if (Main* m = Main::getInstance(); m && m->ad_rectan_510)
            m->ad_rectan_510->_reload_sec_over();
    }
}

void Break_pop::_start()
{
    to_start();
    statsFlg = 1;
    clickFlg = 0;
    ad_startFlg = 0;
    layoutCheck();
    Pro* pro = popkit::pro();
    // The story step has already moved on, so step 4 names chapter 3.
    int chapter = savedata ? savedata->story_step() - 1 : 0;
    m_title->replace({{"NN", std::to_string(chapter)}, {"TITLE", pro ? pro->mainStoryTitleMasta.getMainStoryTitle(chapter) : ""}});
}

void Break_pop::_start_by_GameCleared(const std::string& endingTitle)
{
    to_start();
    statsFlg = 1;
    clickFlg = 0;
    ad_startFlg = 0;
    specialFlg = 1;
    layoutCheck();
    title_txt->setText(endingTitle + END_MARK);
}

void Break_pop::play_loop()
{
    if (!startFlg)
        return;
    Base_pop::play_loop();
    if (statsFlg == 1) {
        _dialog->setVisible(true);
        if (!ad_startFlg && sinsaCheck) {
            Main* m = Main::getInstance();
            if (m && m->ad_rectan_510)
                m->ad_rectan_510->_start(rect_510);
            _waku->setVisible(true);
            ad_startFlg = 1;
        }
        statsFlg = 2;
        // Registered only once the dialog is visible, so a hidden card cannot be closed.
        popkit::tap(close_btn, [this] { onClose(); }, false);
    }
    if (clickFlg) {
        clickFlg = 0;
        _stop();
    }
}

void Break_pop::onClose()
{
    popkit::playSE(SoundMaster::SE_CLICK);
    clickFlg = 1;
    // Removing the tap at once keeps a second touch from sounding before the next step closes the
    // card.
    popkit::untap(close_btn);
}

void Break_pop::_stop()
{
    popkit::untap(close_btn);
    // The ad is stopped only if this card started it.
    if (ad_startFlg) {
        if (Main* m = Main::getInstance(); m && m->ad_rectan_510)
            m->ad_rectan_510->_stop();
        _waku->setVisible(false);
        ad_startFlg = 0;
    }
    if (specialFlg)
        startFlg = 0; // the game-clear card stays on screen through the change to the title
    else
        to_stop();
    endFlg = 1;
}

void Break_pop::_remove()
{
    popkit::untap(close_btn);
    // Both the constructor's filler and the ability to open a chapter card end here: _start uses
    // m_title without a check.
    m_title.reset();
    Base_pop::_remove();
}
