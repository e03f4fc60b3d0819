#pragma once
// Drags a clip with the finger (the map). The owner calls moveLoop() once a
// frame; the clip follows the total finger travel since the last step.
#include "platform/display/DisplayObject.h"

#include <vector>

class MoveMC {
public:
    MoveMC(plat::DisplayObject* targetMC, plat::DisplayObject* tapMC);
    ~MoveMC();

    void moveStart();
    void moveStop();
    /** 1 when the clip moved this step, else 0. */
    int moveLoop();

private:
    void detach();
    plat::WeakRef<plat::DisplayObject> m_target;
    plat::WeakRef<plat::DisplayObject> m_tap;
    std::vector<plat::ListenerId> m_ids;
    bool m_started = false;
    bool m_pressed = false;
    bool m_movePending = false;
    plat::Point m_touch, m_move;
};
