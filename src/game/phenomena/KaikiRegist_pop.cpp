/*
 * Asks whether to replay a phenomenon and leaves the answer in savedata->regist_kaikiNo, where 0
 * means no request. statsFlg leads through opening, open and closing, and play_loop moves it on by
 * at most one stage a frame. The tap handlers only record the answer, play_loop files it and _stop
 * raises endFlg for the owner to read. sinsaCheck, read once per opening, picks either the ad with
 * its frame or the eye clips.
 */
#include "game/phenomena/KaikiRegist_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"
#include "platform/text/TextField.h"

#include <string>

using namespace plat;

namespace {
// Switching off the object alone would leave its children taking taps, so a container has both
// flags cleared.
void untouchable(DisplayObject* o)
{
    o->setMouseEnabled(false);
    if (auto* c = dynamic_cast<Container*>(o))
        c->setMouseChildren(false);
}
} // namespace

KaikiRegist_pop::KaikiRegist_pop()
    : _dialog(child<MovieClip>("_dialog")),
      yes_btn(child("_dialog.yes_btn")),
      no_btn(child("_dialog.no_btn")),
      mapIcon(child<MovieClip>("_dialog.mapIcon")),
      feed_waku(child("_dialog.feed_waku")),
      feed_550(child("_dialog.feed_550"))
{
    // The whole dialog fades in with this pop-up's own timeline.
    setSynchroBgAlpha(_dialog, this);
    untouchable(mapIcon);
    untouchable(child("_dialog.titleMC"));
    untouchable(feed_waku);
    mapIcon->stop();
    mapIcon->child("markMC")->setVisible(false);
    for (size_t i = 0; i < eyes.size(); ++i) {
        eyes[i] = child<MovieClip>("_dialog.eyeMC" + std::to_string(i + 1));
        untouchable(eyes[i]);
    }
    showEyes(false);
}

void KaikiRegist_pop::showEyes(bool on)
{
    for (MovieClip* e : eyes) {
        e->setVisible(on);
        if (on)
            e->play();
        else
            e->stop();
    }
}

void KaikiRegist_pop::_start(int kaiki)
{
    m_registKaikiNo = kaiki;
    to_start();
    MyClickManager& taps = *main->myClickManager;
    taps.addEventListener(yes_btn, [this](MyEvent&) { answer(1); });
    taps.addEventListener(no_btn, [this](MyEvent&) { answer(2); });
    loadKaikiMasta = main->pro->getKaikiMasta(kaiki);
    child<TextField>("_dialog.titleMC.title_txt")->setText(loadKaikiMasta.getTitle());
    int place = loadKaikiMasta.getHasseiAreaNo();
    // The place code doubles as the frame number of the icon; ANYWHERE is shown with the frame of
    // WELL.
    mapIcon->gotoAndStop(place == PlaceCode::ANYWHERE ? PlaceCode::WELL : place);
    clickFlg = 0;
    statsFlg = 1;
    ad_startFlg = 0;
    // Cleared at opening, so that answering no, which writes nothing, leaves no older request
    // behind.
    savedata->regist_kaikiNo = 0;
    sinsaCheck = main->adManager->sinsaCheck();
    feed_waku->setVisible(sinsaCheck);
    // The ad is asked to reload while the opening plays and is started without a reload once it
    // has ended.
    if (sinsaCheck)
        main->ad_feed1->_reload_sec_over();
    showEyes(!sinsaCheck);
    gotoAndPlay(1);
}

void KaikiRegist_pop::answer(int click)
{
    // Taken only once the opening has played.
    if (statsFlg != 2 || clickFlg != 0)
        return;
    main->soundMaster->playSE("putglass");
    clickFlg = click;
}

void KaikiRegist_pop::play_loop()
{
    if (startFlg == 0)
        return;
    Base_pop::play_loop();
    // Tested before the other states, so closing comes one frame after the answer: a yes in frame
    // 50 files the request and sets 3, and frame 51 calls _stop.
    if (statsFlg == 3) {
        _stop();
        return;
    }
    if (statsFlg == 1 && currentFrame() == totalFrames()) {
        statsFlg = 2;
        if (ad_startFlg == 0) {
            ad_startFlg = 1;
            if (sinsaCheck)
                main->ad_feed1->_start_no_reload(feed_550);
        }
    }
    if (statsFlg == 2 && clickFlg != 0) {
        if (clickFlg == 1)
            savedata->regist_kaikiNo = m_registKaikiNo;
        clickFlg = 0;
        statsFlg = 3;
    }
}

void KaikiRegist_pop::removeTaps()
{
    if (!main)
        return;
    main->myClickManager->removeEventListener(yes_btn);
    main->myClickManager->removeEventListener(no_btn);
}

void KaikiRegist_pop::_stop()
{
    removeTaps();
    to_stop();
    endFlg = 1;
    // Must come before the reset of ad_startFlg below, which tells whether this opening started
    // the ad.
    if (main && ad_startFlg == 1 && sinsaCheck)
        main->ad_feed1->_stop();
    ad_startFlg = 0;
    statsFlg = 0;
    showEyes(false);
}

void KaikiRegist_pop::_remove()
{
    removeTaps();
    Base_pop::_remove();
}
