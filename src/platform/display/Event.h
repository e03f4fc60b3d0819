#pragma once
// Events of the display tree. Types are strings, as in the original runtime.
#include <string>

namespace plat {

class EventDispatcher;

namespace EventType {
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* ADDED = "added";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* MOUSE_OVER = "mouseOver";
inline constexpr const char* MOUSE_OUT = "mouseOut";
inline constexpr const char* ROLL_OVER = "rollOver";
inline constexpr const char* ROLL_OUT = "rollOut";
inline constexpr const char* CLICK = "click";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* EXITING = "exiting";
} // namespace EventType

enum class EventPhase { None, AtTarget, Bubbling };

class Event {
public:
    explicit Event(std::string type, bool bubbles = false) : m_type(std::move(type)), m_bubbles(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    /** The object the event was dispatched on. Valid during dispatch (the dispatcher holds it). */
    EventDispatcher* target() const { return m_target; }
    /** The object whose listener is running now. */
    EventDispatcher* currentTarget() const { return m_currentTarget; }
    EventPhase eventPhase() const { return m_phase; }
    void stopPropagation() { m_stopped = true; }
    void stopImmediatePropagation() { m_stopped = m_stoppedNow = true; }

    /** Typed view of the target, null when it is another kind. */
    template <class T> T* targetAs() const { return dynamic_cast<T*>(m_target); }

private:
    friend class EventDispatcher;
    std::string m_type;
    bool m_bubbles;
    EventDispatcher* m_target = nullptr;
    EventDispatcher* m_currentTarget = nullptr;
    EventPhase m_phase = EventPhase::None;
    bool m_stopped = false;
    bool m_stoppedNow = false;
};

/** A pointer (touch) event with coordinates local to the current target and to the stage. */
class MouseEvent : public Event {
public:
    MouseEvent(std::string type, bool bubbles, double stageX, double stageY, bool buttonDown, int pointerId = 0)
        : Event(std::move(type), bubbles), m_stageX(stageX), m_stageY(stageY), m_buttonDown(buttonDown), m_pointerId(pointerId) {}
    double stageX() const { return m_stageX; }
    double stageY() const { return m_stageY; }
    /** Coordinates in the current target's space (computed when read). */
    double localX() const;
    double localY() const;
    bool buttonDown() const { return m_buttonDown; }
    int pointerId() const { return m_pointerId; }
    /** For rollOver/rollOut and mouseOver/mouseOut: the object on the other side, if any. */
    EventDispatcher* relatedObject() const { return m_related; }
    void setRelatedObject(EventDispatcher* o) { m_related = o; }

private:
    double m_stageX, m_stageY;
    bool m_buttonDown;
    int m_pointerId;
    EventDispatcher* m_related = nullptr;
};

} // namespace plat
