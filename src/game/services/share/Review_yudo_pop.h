#pragma once
// The one invitation to review the app, shown by the well to a player some
// way into the story. Yes opens the review page; either answer ends the
// invitations for good.
#include "game/frame/Base_pop.h"

class Review_yudo_pop : public Base_pop {
public:
    Review_yudo_pop();

    void _start();
    void _remove() override;
    void _stop() override;

private:
    void answer(bool yes);
    void dropButtons();

    plat::DisplayObject* m_yes = nullptr; // editor-placed, owned by this clip's display list
    plat::DisplayObject* m_no = nullptr;
};
