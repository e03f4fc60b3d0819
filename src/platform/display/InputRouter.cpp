#include "platform/display/InputRouter.h"

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

#include <algorithm>

namespace plat {

double MouseEvent::localX() const
{
    auto* o = dynamic_cast<DisplayObject*>(currentTarget() ? currentTarget() : target());
    return o ? o->globalToLocal({m_stageX, m_stageY}).x : m_stageX;
}

double MouseEvent::localY() const
{
    auto* o = dynamic_cast<DisplayObject*>(currentTarget() ? currentTarget() : target());
    return o ? o->globalToLocal({m_stageX, m_stageY}).y : m_stageY;
}

namespace {

// Whether the point hits o's own drawing or, through a hit area, its stand-in.
bool hitsSelf(const DisplayObject* o, Point global)
{
    if (auto* s = dynamic_cast<const Sprite*>(o); s && s->hitArea()) {
        const DisplayObject* h = s->hitArea();
        return h->hitTestPoint(global.x, global.y, true);
    }
    return o->hitContent(o->globalToLocal(global), true);
}

// Top-most hit at or under o. Returns the deepest display object hit (before mouseChildren/mouseEnabled folding).
const DisplayObject* deepestHit(const DisplayObject* o, Point global)
{
    if (!o->visible() || o->isMask())
        return nullptr;
    if (o->mask() && !o->mask()->hitTestPoint(global.x, global.y, true))
        return nullptr;
    if (auto* c = dynamic_cast<const Container*>(o)) {
        // Taking no input, itself or below, it lets the pointer through to what lies behind it.
        if (!c->mouseEnabled() && !c->mouseChildren())
            return nullptr;
        auto& kids = c->children();
        for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i) {
            // A hit area is not itself a target.
            if (auto* s = dynamic_cast<const Sprite*>(o); s && s->hitArea() == kids[i].get())
                continue;
            if (const DisplayObject* h = deepestHit(kids[i].get(), global))
                return h;
        }
    }
    if (hitsSelf(o, global))
        return o;
    return nullptr;
}

} // namespace

DisplayObject* InputRouter::hitTarget(double x, double y) const
{
    Point g{x, y};
    const DisplayObject* hit = nullptr;
    auto& kids = m_stage.children();
    for (int i = static_cast<int>(kids.size()) - 1; i >= 0 && !hit; --i)
        hit = deepestHit(kids[i].get(), g);
    if (!hit)
        return nullptr;
    // The target is the outermost ancestor with mouseChildren off; otherwise
    // the nearest object (hit itself or an ancestor) with mouseEnabled on.
    const DisplayObject* target = hit;
    for (const DisplayObject* p = hit->parent(); p && p != &m_stage; p = p->parent())
        if (auto* c = dynamic_cast<const Container*>(p); c && !c->mouseChildren())
            target = p;
    while (target && target != &m_stage && !target->mouseEnabled())
        target = target->parent();
    if (target == &m_stage)
        return nullptr;
    return const_cast<DisplayObject*>(target);
}

static void send(DisplayObject* o, const char* type, bool bubbles, double x, double y, bool down, int id, DisplayObject* related = nullptr)
{
    if (!o) return;
    MouseEvent e(type, bubbles, x, y, down, id);
    e.setRelatedObject(related);
    o->dispatchEvent(e);
}

void InputRouter::updateHover(DisplayObject* now, double x, double y)
{
    Ref<DisplayObject> before = m_hover.lock();
    if (before.get() == now)
        return;
    Ref<DisplayObject> keepNow(now);

    // Old and new chains (object and ancestors below the stage).
    std::vector<Ref<DisplayObject>> oldChain, newChain;
    for (auto& w : m_hoverChain)
        if (auto r = w.lock()) oldChain.push_back(r);
    for (DisplayObject* p = now; p && p != &m_stage; p = p->parent())
        newChain.emplace_back(p);

    send(before.get(), EventType::MOUSE_OUT, true, x, y, m_pressed, 0, now);
    // rollOut for objects that are no longer under the pointer, innermost first.
    for (auto& o : oldChain)
        if (std::find(newChain.begin(), newChain.end(), o) == newChain.end())
            send(o.get(), EventType::ROLL_OUT, false, x, y, m_pressed, 0, now);
    send(now, EventType::MOUSE_OVER, true, x, y, m_pressed, 0, before.get());
    // rollOver for objects newly under the pointer, outermost first.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            send(it->get(), EventType::ROLL_OVER, false, x, y, m_pressed, 0, before.get());

    m_hover = WeakRef<DisplayObject>(now);
    m_hoverChain.clear();
    for (auto& o : newChain)
        m_hoverChain.emplace_back(o.get());
}

void InputRouter::pointerDown(double x, double y, int id)
{
    m_stage.setPointerPosition(x, y);
    m_pressed = true;
    Ref<DisplayObject> target(hitTarget(x, y));
    updateHover(target.get(), x, y);
    m_pressTarget = WeakRef<DisplayObject>(target.get());
    send(target.get(), EventType::MOUSE_DOWN, true, x, y, true, id);
    if (!target) {
        MouseEvent e(EventType::MOUSE_DOWN, false, x, y, true, id);
        m_stage.dispatchEvent(e);
    }
}

void InputRouter::pointerMove(double x, double y, int id)
{
    if (!m_pressed)
        return; // hovering is not touching
    m_stage.setPointerPosition(x, y);
    Ref<DisplayObject> target(hitTarget(x, y));
    updateHover(target.get(), x, y);
    if (target)
        send(target.get(), EventType::MOUSE_MOVE, true, x, y, true, id);
    else {
        MouseEvent e(EventType::MOUSE_MOVE, false, x, y, true, id);
        m_stage.dispatchEvent(e);
    }
}

void InputRouter::pointerUp(double x, double y, int id)
{
    if (!m_pressed)
        return;
    m_stage.setPointerPosition(x, y);
    m_pressed = false;
    Ref<DisplayObject> target(hitTarget(x, y));
    Ref<DisplayObject> pressed = m_pressTarget.lock();
    m_pressTarget.clear();
    if (target)
        send(target.get(), EventType::MOUSE_UP, true, x, y, false, id);
    else {
        MouseEvent e(EventType::MOUSE_UP, false, x, y, false, id);
        m_stage.dispatchEvent(e);
    }
    // click goes to the pressed object when the release lands on it or inside it.
    if (pressed && target && (pressed == target.get() ||
                              (dynamic_cast<Container*>(pressed.get()) && static_cast<Container*>(pressed.get())->contains(target.get()))))
        send(pressed.get(), EventType::CLICK, true, x, y, false, id);
    // A lifted finger hovers over nothing.
    updateHover(nullptr, x, y);
}

void InputRouter::cancel()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_pressTarget.clear();
    updateHover(nullptr, m_stage.mouseX(), m_stage.mouseY());
}

} // namespace plat
