#pragma once
// The well's talk box. Opened by the well after the player tapped the bubble
// or the well, it looks at the open order and plays one of three
// conversations: an offer of help when no order is open (the wish choice and
// the material list follow), a hand-over question when the open order is
// complete (yes: the player drags the materials into the well), or a cancel
// question otherwise. The well reads myPattern once it has closed: 2 or 4
// means a complete order was handed over.
#include "game/frame/Base_pop.h"
#include "game/scenes/ScenePop.h"

#include <memory>
#include <string>

class Check_pop;
class Qualified_pop;
class TextWrite;
class Trush_pop;

class TalkBox_pop : public Base_pop {
public:
    TalkBox_pop();
    ~TalkBox_pop() override;

    /** Opens and chooses the conversation from the open order. */
    void _start();
    void play_loop() override;
    /** Removes the tap, closes and raises endFlg. */
    void _stop() override;
    void _remove() override;
    /** Types a line: clears the typewriter, speed in frames per character. */
    void toWrite(const std::string& text, double speed = 1);

    /** 1 offer, 2 hand-over, 3 cancel, 4 hand-over of a special order (32, 33 and above). */
    int myPattern = 0;
    /** 1 once closed; the well sets it back to 0. */
    int endFlg = 0;
    int statsFlg = 0;
    int select_nayamiNo = 0;
    int fade_delay_cnt = 0;

    // The fade of fadeBg at the end of a hand-over: 12 frames to half, 36 more to full.
    static constexpr int FADE_HALF_FRAMES = 12;
    static constexpr int FADE_FULL_FRAMES = 36;
    static constexpr int FADE_HOLD_FRAMES = 72;

    Check_pop* checkPop() const { return check_pop; }
    Trush_pop* trushPop() const { return trush_pop; }
    Qualified_pop* qualifiedPop() const { return qualified_pop; }
    plat::MovieClip* talkboxMC() const { return talkbox; }
    plat::DisplayObject* fadeBgMC() const { return fadeBg; }
    bool isTyping() const;

private:
    void onTap();
    void showTalkbox();
    void hideTalkbox();
    void runStates();

    // Seams to the order pop-ups built elsewhere (SceneSeams.cpp).
    bool openWishChoice();
    /** The order chosen in the wish choice, -1 when it was cancelled (or is not there). */
    int wishChoice() const;
    bool openMaterialList();

    plat::MovieClip* talkbox;
    plat::MovieClip* whats_wishMC;
    plat::DisplayObject* fadeBg;
    Check_pop* check_pop;
    Trush_pop* trush_pop;
    Qualified_pop* qualified_pop;
    ScenePop wish_pop, list_pop;
    std::unique_ptr<TextWrite> m_writer;
    int m_fadeFrames = 0;
};
