#pragma once
// One pop-up as a scene drives it: stepped once a frame while open, and
// reporting once that it has closed after the scene opened it.
//
// A scene opens a pop-up through one of its seams (see SceneSeams.cpp). When
// the pop-up is not built in this game yet, the seam says so and the scene
// still calls opened(false): the next step then reports the pop-up as ended,
// so the chain of pop-ups moves on without pretending it was shown.
#include "game/frame/Base_pop.h"

class ScenePop {
public:
    enum class Step { Closed, Open, Ended };

    ScenePop() = default;
    explicit ScenePop(Base_pop* pop) { bind(pop); }

    void bind(Base_pop* pop) { m_pop = plat::WeakRef<Base_pop>(pop); }
    Base_pop* pop() const { return m_pop.get(); }
    bool isOpen() const { return pop() && pop()->startFlg == 1; }

    /** The scene opened it; shown is false when the seam had nothing to open. */
    void opened(bool shown)
    {
        m_watching = true;
        m_shown = shown;
    }

    /** Steps the pop-up while it is open; Ended once on the first step that finds it closed after opened(). */
    Step step()
    {
        if (Base_pop* p = pop(); p && p->startFlg == 1) {
            p->play_loop();
            if (p->startFlg == 1)
                return Step::Open;
        }
        if (m_watching) {
            m_watching = false;
            return Step::Ended;
        }
        return Step::Closed;
    }

    /** Whether the last opening really showed the pop-up (false for a skipped one). */
    bool wasShown() const { return m_shown; }

private:
    plat::WeakRef<Base_pop> m_pop;
    bool m_watching = false;
    bool m_shown = false;
};
