#pragma once
// The card that tells the player what was just found: a heading, a name filled
// into the "XXXX" of _dialog.detail_box.name_txt, a description, a share button,
// a close button and, while ads are live, the 420 x 350 rectangle ad. The
// phenomenon result card and the first-find card of a material are this card
// with their own record, texts, share text and ad-less layout.
//
// Art: a timeline played from frame 2 (the base stops it on its last frame),
// _bg (dimmed with the timeline) and _dialog holding midashiMC, tw_btn,
// close_btn, detail_box (name_txt, det_txt), _waku and rect_420.
#include "game/frame/Base_pop.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class TextField;
}
class TextReplace;

class ResultCard_pop : public Base_pop {
public:
    /** Where the heading, share button and detail box stand when no ads are live. */
    struct AdlessLayout {
        double midashiY, twY, detailY;
    };

    /** 1 once the card has closed; reset at each opening. */
    int endFlg = 0;
    /** 0 closed, 1 opening animation, 2 open. */
    int statsFlg = 0;
    /** 1 after the close tap. */
    int closeFlg = 0;

    /** Opens the card on one record (a phenomenon or material number). */
    void _start(int n);
    void play_loop() override;
    void _stop() override;
    /** Removes the taps and drops the filler; the card stays usable. */
    void _remove() override;

    /** Whether ads are live; empty: the ad manager's sinsaCheck (tests switch it). */
    std::function<bool()> sinsaSource;
    bool adsLiveAtOpening() const { return sinsaCheck; }
    bool adStarted() const { return ad_startFlg == 1; }

protected:
    explicit ResultCard_pop(AdlessLayout adless);
    ~ResultCard_pop() override;

    /** Fills the texts for record n; nameRp is the filler over name_txt. */
    virtual void fillTexts(int n, TextReplace& nameRp, plat::TextField& detail) = 0;
    /** What the share button sends. */
    virtual std::string shareText() const = 0;

    plat::MovieClip* dialog() const { return m_dialog; }

private:
    void onClose();
    void onShare();
    void adStep();
    void removeTaps();

    AdlessLayout m_adless;
    plat::MovieClip* m_dialog;
    plat::DisplayObject* m_midashi;
    plat::DisplayObject* m_tw;
    plat::DisplayObject* m_close;
    plat::DisplayObject* m_detail;
    plat::DisplayObject* m_waku;
    plat::DisplayObject* m_rect;
    plat::TextField* m_nameTxt;
    plat::TextField* m_detTxt;
    double m_midashiY, m_twY, m_detailY; // the editor's positions
    std::unique_ptr<TextReplace> m_nameRp;
    bool sinsaCheck = false;
    int ad_startFlg = 0;
    bool m_adStepDone = false;
};
