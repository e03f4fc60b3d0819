#pragma once
// Turns pointer presses, moves and releases (a finger, or the desktop mouse
// while its button is held) into display events.
//
// - The target is the top-most visible object under the pointer that takes
//   input; alpha 0 is hit, invisible is not; a container with mouseChildren
//   off is itself the target, and with mouseEnabled off too it is passed
//   through to what lies behind; a Sprite's hitArea stands in for its shape.
// - mouseDown, mouseMove, mouseUp bubble from the target. click fires when the
//   release lands on the object (or a descendant of it) that was pressed.
// - mouseOver/mouseOut (bubbling) and rollOver/rollOut (per object, not
//   bubbling) fire when the object under a pressed pointer changes, so
//   sliding a finger onto an object reaches it.
// - Hover without a press does nothing: a desktop mouse is not a finger.
#include "platform/display/DisplayObject.h"

#include <vector>

namespace plat {

class Stage;

class InputRouter {
public:
    explicit InputRouter(Stage& stage) : m_stage(stage) {}

    void pointerDown(double x, double y, int id = 0);
    void pointerMove(double x, double y, int id = 0);
    void pointerUp(double x, double y, int id = 0);
    /** The pointer left the window or the app lost focus: release without a click. */
    void cancel();

    bool pressed() const { return m_pressed; }
    /** The top-most object that takes input at a stage point (null for the stage itself / nothing). */
    DisplayObject* hitTarget(double x, double y) const;

private:
    void updateHover(DisplayObject* now, double x, double y);
    Stage& m_stage;
    bool m_pressed = false;
    WeakRef<DisplayObject> m_pressTarget;
    WeakRef<DisplayObject> m_hover;
    std::vector<WeakRef<DisplayObject>> m_hoverChain; // hover target and its ancestors
};

} // namespace plat
