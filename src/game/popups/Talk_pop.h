#pragma once
// The talk players: a script shown one row per tap inside a talk box, only
// the rows' texts. Talk_pop plays the first talk with the well over a dim
// background that follows the rows' overlay column; Order_Talk_pop (below)
// plays the well's words about a chosen wish inside the wish choice.
//
// The owner steps play_loop every frame, ends its own frame while startFlg is
// 1 and acts on endFlg once the player has closed (and sets it back to 0).
#include "game/frame/Base_pop.h"
#include "game/frame/TextWrite.h"
#include "game/popups/PopupKit.h"

#include <memory>

class StoryFile;

class Talk_pop : public Base_pop {
public:
    Talk_pop();
    ~Talk_pop() override;

    /** Opens on a script handed in by the owner (it must outlive the playing). */
    void _start(StoryFile& script);
    void play_loop() override;
    void _remove() override;
    void _stop() override;

    /** 1 once the player has closed; the owner sets it back to 0. */
    int endFlg = 0;

    int state() const { return statsFlg; }
    const TextWrite* typewriter() const { return m_writer.get(); }

protected:
    explicit Talk_pop(bool wishTalk);
    void open(StoryFile* script);

private:
    void onTap();

    const bool m_wish;
    plat::MovieClip* talkbox;
    plat::DisplayObject* m_bg = nullptr;
    plat::DisplayObject* m_tapTarget;
    std::unique_ptr<TextWrite> m_writer;
    StoryFile* m_file = nullptr;
    int statsFlg = 0;
    int clickFlg = 0;
    popkit::StepFade m_bgFade;
    int m_outFrames = 0;
};

/** The well's words about the wish just chosen. */
class Order_Talk_pop : public Talk_pop {
public:
    Order_Talk_pop();
    /** Opens on the wish talk of the order. */
    void _start(int order);
};
