#pragma once
// The yes/no dialog of the game. Check_pop asks whether the player hands the
// order over; Trush_pop (below) whether the order is cancelled. The owner
// opens it with _start, steps it once a frame and, once startFlg has fallen
// to 0, reads the answer in clickFlg (1 yes, 2 no). Without live ads three eye
// clips watch from the dialog; with ads the in-feed frame shows in its place.
#include "game/frame/Base_pop.h"

class Check_pop : public Base_pop {
public:
    Check_pop();

    void _start();
    void play_loop() override;
    /** Closes without an answer (the return to the title). */
    void _stop() override;
    void _remove() override;

    /** 0 no answer yet, 1 yes, 2 no; kept after closing for the owner. */
    int clickFlg = 0;
    /** 1 opening, 2 open. */
    int _step = 0;
    /** Whether ads were live when this opening began. */
    bool sinsaCheck = false;
    /** 1 once this opening started its ad frame. */
    int ad_startFlg = 0;

    static constexpr int EYES = 3;
    plat::MovieClip* eye(int i) const { return m_eyes[static_cast<size_t>(i - 1)]; }

protected:
    /** Runs on the step that closes the dialog after an answer, before it closes. */
    virtual void answered() {}

private:
    void answer(int flag);
    void close();

    plat::MovieClip* _dialog;
    plat::DisplayObject* yes_btn;
    plat::DisplayObject* no_btn;
    plat::DisplayObject* ad_feed;
    plat::MovieClip* m_eyes[EYES];
};

/** The cancel question: a yes clears the open order and saves before the dialog closes. */
class Trush_pop : public Check_pop {
protected:
    void answered() override;
};
