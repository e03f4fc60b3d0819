/*
 * Moves a clip of entries by state that the pointer listeners set and the frame step reads.
 * mouseDownFlg goes from 0 to 1 on a press and to 3 once the pointer has travelled far enough;
 * from then on onMove shifts the content directly, while play_loop coasts or springs back only
 * after the flag is 0 again. Both work against MIN_Y and MAX_Y, which checkMySize takes from the
 * bounds and which must be computed again when the content or its mask changes size. The scroll
 * bar deals only in fractions of that range, so play_loop can set it from the list whatever moved
 * the list.
 */
#include "game/frame/MyScroll.h"

#include "game/frame/DummySprite.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "platform/core/Error.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

using namespace plat;

// The scroll bar: a bar clip standing over a drag area, with optional up and
// down buttons. It shows the list's fraction and moves the list when dragged.
class MyScroll::DepthManager {
public:
    DepthManager(MyScroll& list, MyClickManager& taps, DisplayObject* bar, DisplayObject* area)
        : myMonitor(list), m_taps(taps), myBar(bar), depthEventArea(area)
    {
        // The bar stands over the area that has the move handler, so neither it nor its children
        // may take the pointer.
        bar->setMouseEnabled(false);
        if (auto* c = dynamic_cast<Container*>(bar))
            c->setMouseChildren(false);
        // These limits are for the bar's y, not the list's. Keeping half a bar free at each end
        // suits a bar whose origin is its middle: an area from 0 to 200 with a bar 40 high gives
        // 20 to 180 and a DISTANCE of 160.
        Rect b = area->getBounds(area->parent());
        double half = bar->height() / 2;
        MIN_Y = b.y + half;
        MAX_Y = b.y + b.height - half;
        DISTANCE = MAX_Y - MIN_Y;
        m_taps.addEventListenerMove(area, [this](MyEvent&) { onAreaMove(); });
    }

    void addUpDownBtn(DisplayObject* up, DisplayObject* down)
    {
        myUEbtn = WeakRef<DisplayObject>(up);
        mySHITAbtn = WeakRef<DisplayObject>(down);
        // A higher fraction is nearer the list's top, so up adds and down subtracts.
        m_taps.addEventListener(up, [this](MyEvent&) { step(0.05); });
        m_taps.addEventListener(down, [this](MyEvent&) { step(-0.05); });
    }

    /** Follows the list (every frame). */
    void synchroDepth(double fraction)
    {
        if (fraction == memento)
            return;
        memento = fraction;
        // The bar runs against the fraction: with limits 20 and 180, 0.25 puts it at 140 and 1 at
        // the top, 20. An overpulled list gives fractions outside 0..1, hence the clamp; the inner
        // max keeps its bounds in order when the bar is taller than the area.
        if (DisplayObject* bar = myBar.get())
            bar->setY(std::clamp(MAX_Y - DISTANCE * fraction, MIN_Y, std::max(MIN_Y, MAX_Y)));
    }

    void _remove()
    {
        for (DisplayObject* o : {depthEventArea.get(), myUEbtn.get(), mySHITAbtn.get()})
            if (o)
                m_taps.removeEventListener(o);
    }

private:
    void onAreaMove()
    {
        DisplayObject* bar = myBar.get();
        Stage* stage = bar ? bar->stage() : nullptr;
        if (!stage)
            return;
        // The stage's mouse y is used unconverted, so bar and area need a parent whose y
        // coordinates agree with the stage's.
        double y = std::clamp(stage->mouseY(), MIN_Y, std::max(MIN_Y, MAX_Y));
        bar->setY(y);
        if (DISTANCE > 0)
            myMonitor.OrderDepth((MAX_Y - y) / DISTANCE);
    }

    void step(double by)
    {
        // A list that cannot move stays where it is.
        if (myMonitor.DISTANCE <= 0)
            return;
        myMonitor.OrderDepth(std::clamp(myMonitor.getNowPercent() + by, 0.0, 1.0));
    }

    MyScroll& myMonitor;
    MyClickManager& m_taps;
    WeakRef<DisplayObject> myBar, depthEventArea, myUEbtn, mySHITAbtn;
    double MIN_Y = 0, MAX_Y = 0, DISTANCE = 0;
    // Starts outside the resting range 0..1, so the first fraction of a list at rest places the
    // bar.
    double memento = -1;
};

MyScroll::MyScroll(Sprite* content, MyClickManager* taps) : TargetContainer(content)
{
    if (!content)
        throw DeveloperError("MyScroll: no content clip");
    // May stay null; only toUseDepthMeter insists on a tap layer.
    m_taps = taps ? taps : (Main::getInstance() ? Main::getInstance()->myClickManager.get() : nullptr);
    Rect own = content->getBounds(content);
    tgHitArea = DummySprite::create();
    tgHitArea->_start(content, own.x, own.y, own.width, own.height, 0);

    // The listeners capture this; _remove and the destructor take them off.
    m_listeners.push_back(content->addEventListener(EventType::MOUSE_DOWN, [this](Event& e) {
        onDown(static_cast<MouseEvent&>(e).stageY());
    }));
    m_listeners.push_back(content->addEventListener(EventType::MOUSE_MOVE, [this](Event& e) {
        onMove(static_cast<MouseEvent&>(e).stageY());
    }));
    m_listeners.push_back(content->addEventListener(EventType::MOUSE_UP, [this](Event&) { onUp(); }));
    // Leaving the content counts as a release, so the list coasts on from there.
    m_listeners.push_back(content->addEventListener(EventType::ROLL_OUT, [this](Event&) { onUp(); }));
    checkMySize();
}

// The owner may be going with the whole display tree (and the tap layer with
// the application object): nothing is detached from the tree or the tap layer
// here, only this object's own listeners come off the content.
MyScroll::~MyScroll() { detachListeners(); }

void MyScroll::detachListeners()
{
    if (TargetContainer)
        for (ListenerId id : m_listeners)
            TargetContainer->removeEventListener(id);
    m_listeners.clear();
}

double MyScroll::position() const { return TargetContainer ? TargetContainer->y() : 0; }
void MyScroll::setPosition(double y)
{
    if (TargetContainer)
        TargetContainer->setY(y);
}

void MyScroll::toUseDepthMeter(DisplayObject* bar, DisplayObject* area, DisplayObject* upBtn, DisplayObject* downBtn)
{
    if (!bar || !area)
        throw DeveloperError("MyScroll: a scroll bar needs its bar and its drag area");
    if (!m_taps)
        throw DeveloperError("MyScroll: the scroll bar needs the tap layer");
    // The old handlers must go before the new ones are registered: removal clears an object's
    // whole record, so with a reused area a later removal would take off the new bar's handler
    // too.
    if (depthManager)
        depthManager->_remove();
    depthManager = std::make_unique<DepthManager>(*this, *m_taps, bar, area);
    if (upBtn && downBtn)
        depthManager->addUpDownBtn(upBtn, downBtn);
}

void MyScroll::checkMySize()
{
    Sprite* c = TargetContainer.get();
    if (!c)
        return;
    double y = c->y();
    Rect b = c->getBounds(c->parent());
    // Distances from the content's origin to its top and bottom edges. With the origin at the top,
    // a height of 500 and a window from 100 to 300, above is 0 and below 500, so MIN_Y is -200,
    // MAX_Y 100 and DISTANCE 300.
    double above = std::fabs(b.y - y);
    double below = std::fabs(b.y + b.height - y);
    if (DisplayObject* m = c->mask()) {
        Rect w = m->getBounds(m->parent());
        m_hasWindow = true;
        VIEW_AREA_MIN_Y = w.y;
        VIEW_AREA_MAX_Y = w.y + w.height;
        MIN_Y = VIEW_AREA_MAX_Y - below;
        MAX_Y = VIEW_AREA_MIN_Y + above;
    } else {
        m_hasWindow = false;
        MIN_Y = y - below;
        MAX_Y = y + above;
    }
    // Content shorter than its window gives crossed limits; both collapse to the present y, and
    // DISTANCE becomes 0.
    if (MAX_Y < MIN_Y)
        MIN_Y = MAX_Y = y;
    DISTANCE = MAX_Y - MIN_Y;
}

// With limits -200 and 100, a y of 25 reads 225 / 300 = 0.75; OrderDepth is the inverse.
double MyScroll::rawFraction() const { return DISTANCE > 0 ? (position() - MIN_Y) / DISTANCE : 1.0; }

double MyScroll::getNowPercent() const { return std::clamp(rawFraction(), 0.0, 1.0); }

void MyScroll::OrderDepth(double fraction) { setPosition(MIN_Y + DISTANCE * fraction); }

void MyScroll::onDown(double stageY)
{
    if (mouseDownFlg == 1)
        return;
    // Clearing the speed and the spring state makes a press halt a list that is still coasting.
    zeroFlg = 0;
    movementY = 0;
    loopMovementY = 0;
    click_Y = def_click_Y = stageY;
    mouseDownFlg = 1;
}

void MyScroll::onMove(double stageY)
{
    if (mouseDownFlg == 1) {
        // Truncation means 10.9 units still count as 10 and do not start a drag. The reference
        // point stays at the press until then, so the first drag step covers the whole distance
        // and the content catches up with the finger.
        double d = std::trunc(def_click_Y - stageY);
        if (std::fabs(d) <= 10)
            return;
        mouseDownFlg = 3;
    }
    if (mouseDownFlg == 3) {
        movementY = click_Y - stageY;
        setPosition(position() - movementY);
        click_Y = def_click_Y = stageY;
        // The last drag step, in the content's direction, becomes the coasting speed after
        // release.
        if (zeroFlg == 0)
            loopMovementY = -movementY;
    }
}

void MyScroll::play_loop()
{
    if (!startFlg || !TargetContainer)
        return;
    double pos = position();
    // Past a limit, the coasting speed is replaced by an eighth of the overshoot, directed back:
    // at 80 units too far it is 10 per frame before damping. zeroFlg records which limit is being
    // approached, 1 for MIN_Y and 2 for MAX_Y.
    if (mouseDownFlg == 0 && zeroFlg == 0) {
        if (pos < MIN_Y) {
            loopMovementY = (MIN_Y - pos) / 8;
            zeroFlg = 1;
        } else if (pos > MAX_Y) {
            loopMovementY = (MAX_Y - pos) / 8;
            zeroFlg = 2;
        }
    }
    if (mouseDownFlg == 0 && loopMovementY != 0) {
        double a = std::fabs(std::trunc(movementY));
        // Release at speed 20 travels just under 230 units before the speed falls below 0.2 and is
        // cut to 0.
        loopMovementY *= 0.92;
        // True only when the last drag step was under one unit; clearing zeroFlg then lets the
        // next frame compute the spring speed afresh.
        if (a < 0.5) {
            movementY = 0;
            zeroFlg = 0;
        }
        if (loopMovementY > -0.2 && loopMovementY < 0.2) {
            loopMovementY = 0;
            zeroFlg = 0;
        }
        pos += loopMovementY;
        // A spring that reaches its limit is pinned there, since its remaining speed would carry
        // the list back into the range.
        if (zeroFlg == 2 && pos <= MAX_Y) {
            pos = MAX_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        } else if (zeroFlg == 1 && pos >= MIN_Y) {
            pos = MIN_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        }
        setPosition(pos);
    }
    cull();
    if (depthManager)
        depthManager->synchroDepth(rawFraction());
}

void MyScroll::cull()
{
    Sprite* c = TargetContainer.get();
    double pos = position();
    if (pos == TargetMementoY || !m_hasWindow || (VIEW_AREA_MIN_Y == 0 && VIEW_AREA_MAX_Y == 0))
        return;
    TargetMementoY = pos;
    // The one child not counted is the DummySprite hit area, which must stay visible and is left
    // out of the rebuilt list.
    if (static_cast<int>(containsObject.size()) != c->numChildren() - 1) {
        containsObject.clear();
        for (const Ref<DisplayObject>& child : c->children())
            if (!dynamic_cast<DummySprite*>(child.get()))
                containsObject.emplace_back(child.get());
    }
    for (auto& w : containsObject) {
        DisplayObject* o = w.get();
        if (!o)
            continue;
        // One entry height of margin is kept on both sides, wherever the entry's origin lies: with
        // a window from 100 to 300 and a height of 50, it is hidden below 50 or above 350.
        double p = o->y() + pos;
        double h = o->height();
        o->setVisible(!(p + h < VIEW_AREA_MIN_Y) && !(p - h > VIEW_AREA_MAX_Y));
    }
}

void MyScroll::_remove()
{
    if (tgHitArea) {
        tgHitArea->_remove();
        tgHitArea = nullptr;
    }
    mouseDownFlg = 0;
    movementY = loopMovementY = 0;
    zeroFlg = 0;
    TargetMementoY = 0;
    MIN_Y = MAX_Y = DISTANCE = 0;
    if (depthManager) {
        depthManager->_remove();
        depthManager.reset();
    }
    containsObject.clear();
    // Must come before TargetContainer is dropped, because the listeners are removed through it.
    detachListeners();
    TargetContainer = nullptr;
    startFlg = false;
}
