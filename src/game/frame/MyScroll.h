#pragma once
// A drag list: a tall clip of entries seen through its mask, dragged up and
// down by the finger. A drag starts after 11 units of vertical travel; after
// the release the list coasts on and slows down, springs back when pulled past
// either end, and hides the entries outside the window. An optional scroll bar
// shows the position, can itself be dragged and can have up and down buttons
// that move the list by 5 % of its range.
//
// Positions are the content's y in its parent's coordinates. The owner steps
// the list every frame with play_loop and decides itself whether a touch on an
// entry was a tap or part of a drag.
#include "platform/display/Container.h"

#include <memory>
#include <vector>

class DummySprite;
class MyClickManager;

class MyScroll {
public:
    /**
     * content: the list's clip, its mask already set. taps: the tap layer the
     * scroll bar registers with (null: the application object's).
     */
    explicit MyScroll(plat::Sprite* content, MyClickManager* taps = nullptr);
    /** Only stops listening; _remove takes the hit area and the scroll bar off. */
    ~MyScroll();
    MyScroll(const MyScroll&) = delete;
    MyScroll& operator=(const MyScroll&) = delete;

    /** Attaches the scroll bar; the buttons are wired only when both are given. */
    void toUseDepthMeter(plat::DisplayObject* bar, plat::DisplayObject* area, plat::DisplayObject* upBtn = nullptr,
                         plat::DisplayObject* downBtn = nullptr);
    void _start() { startFlg = true; }
    void _stop() { startFlg = false; }
    /** One frame of motion. */
    void play_loop();
    /** Computes the limits again from the content's and the window's bounds. */
    void checkMySize();
    /**
     * The fraction 0..1: 1 with the content's top at the window's top, 0 with
     * its bottom at the window's bottom. A list no taller than its window
     * cannot move and reads 1 (its top is at the top).
     */
    double getNowPercent() const;
    /** Moves the list to a fraction of its range (callers hold it to 0..1). */
    void OrderDepth(double fraction);
    /** Takes everything off the content and drops the references. */
    void _remove();

    // Read by the owner and tests.
    bool started() const { return startFlg; }
    int pressState() const { return mouseDownFlg; }
    double minY() const { return MIN_Y; }
    double maxY() const { return MAX_Y; }
    double speed() const { return loopMovementY; }

private:
    class DepthManager;

    double position() const;
    void setPosition(double y);
    /** The fraction as the bar is given it: not held to 0..1, 1 when the list cannot move. */
    double rawFraction() const;
    void onDown(double stageY);
    void onMove(double stageY);
    void onUp() { mouseDownFlg = 0; }
    void cull();
    void detachListeners();

    plat::Ref<plat::Sprite> TargetContainer;
    plat::Ref<DummySprite> tgHitArea;
    MyClickManager* m_taps;
    bool startFlg = false;
    double MIN_Y = 0, MAX_Y = 0, DISTANCE = 0;
    bool m_hasWindow = false;
    double VIEW_AREA_MIN_Y = 0, VIEW_AREA_MAX_Y = 0;
    int mouseDownFlg = 0;
    double click_Y = 0, def_click_Y = 0;
    double movementY = 0;
    double loopMovementY = 0;
    int zeroFlg = 0;
    double TargetMementoY = 0;
    std::vector<plat::WeakRef<plat::DisplayObject>> containsObject;
    std::unique_ptr<DepthManager> depthManager;
    std::vector<plat::ListenerId> m_listeners;
};
