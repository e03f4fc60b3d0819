/*
 * Moves one clip by the pointer's travel over a tap object. The listeners on the tap object only
 * note positions, and the frame step moveLoop() turns the noted travel into a single change of
 * position. Both objects are held weakly: once one is gone, moveStart() or moveLoop() finds null
 * and does nothing.
 */
#include "game/frame/MoveMC.h"

#include "platform/display/Stage.h"

using namespace plat;

MoveMC::MoveMC(DisplayObject* targetMC, DisplayObject* tapMC) : m_target(targetMC), m_tap(tapMC) {}

MoveMC::~MoveMC() { detach(); }

static Point pointerOf(const Event& e)
{
    auto& me = static_cast<const MouseEvent&>(e);
    return {me.stageX(), me.stageY()};
}

void MoveMC::detach()
{
    if (auto* tap = m_tap.get())
        for (ListenerId id : m_ids)
            tap->removeEventListener(id);
    m_ids.clear();
}

// The listeners capture this: they are detached in moveStop() and in the
// destructor, so they never outlive the MoveMC.
void MoveMC::moveStart()
{
    if (m_started)
        return;
    detach();
    DisplayObject* tap = m_tap.get();
    if (!tap)
        return;
    m_ids.push_back(tap->addEventListener(EventType::MOUSE_DOWN, [this](Event& e) {
        m_pressed = true;
        m_touch = m_move = pointerOf(e);
    }));
    m_ids.push_back(tap->addEventListener(EventType::MOUSE_MOVE, [this](Event& e) {
        if (!m_pressed) return;
        m_move = pointerOf(e);
        m_movePending = true;
    }));
    m_ids.push_back(tap->addEventListener(EventType::MOUSE_UP, [this](Event&) { m_pressed = false; }));
    m_ids.push_back(tap->addEventListener(EventType::ROLL_OUT, [this](Event&) { m_pressed = false; }));
    m_started = true;
    m_pressed = false;
}

void MoveMC::moveStop()
{
    detach();
    m_started = false;
    m_pressed = false;
}

int MoveMC::moveLoop()
{
    if (!m_started || !m_movePending || !m_pressed)
        return 0;
    DisplayObject* t = m_target.get();
    if (!t)
        return 0;
    // Several moves between two steps add up: with x at 100, a press at 300 and moves to 310 and
    // 325, x becomes 125. m_touch then advances to 325, so the next step adds only the travel
    // after it.
    Matrix m = Matrix::scaling(t->scaleX(), t->scaleY());
    m.tx = t->x() + (m_move.x - m_touch.x);
    m.ty = t->y() + (m_move.y - m_touch.y);
    t->setMatrix(m);
    m_touch = m_move;
    m_movePending = false;
    return 1;
}
