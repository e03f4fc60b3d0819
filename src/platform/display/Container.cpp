/*
 * Keeps an ordered child list in step with each child's parent pointer and announces changes as
 * events. Adding links the child first and notifies afterwards, while removing notifies first and
 * unlinks afterwards, so handlers can reach the stage through the child in both cases. Those
 * handlers may alter the tree in the middle of an operation, which is why parent and position are
 * checked again after a dispatch. Sprite and Shape add drawing by passing bounds, hit tests and
 * painting to a Graphics object.
 */
#include "platform/display/Container.h"

#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"

#include <algorithm>

namespace plat {

namespace {
// Sends type to o and every descendant (pre-order, over a snapshot).
void broadcastSubtree(DisplayObject* o, const char* type)
{
    // A handler may drop the last other reference to o, which is still needed for the cast below.
    Ref<DisplayObject> keep(o);
    Event e(type);
    o->dispatchEvent(e);
    if (auto* c = dynamic_cast<Container*>(o)) {
        // Copied after o's own handlers ran, so children they added are included. The copied Refs
        // keep the loop valid if later handlers edit the list.
        auto snapshot = c->children();
        for (auto& ch : snapshot)
            broadcastSubtree(ch.get(), type);
    }
}
} // namespace

DisplayObject* Container::addChild(const Ref<DisplayObject>& child)
{
    // A child already here is taken out before it is put back, so the top index is one lower: with
    // 3 children it is 2, not 3. A null child goes on to addChildAt, which throws.
    return addChildAt(child, numChildren() - (child && child->parent() == this ? 1 : 0));
}

DisplayObject* Container::addChildAt(const Ref<DisplayObject>& child, int index)
{
    if (!child)
        throw DeveloperError("addChildAt: null child");
    // A cycle would leave parent walks such as contains() and stage() without an end.
    if (child.get() == this || (dynamic_cast<Container*>(child.get()) && static_cast<Container*>(child.get())->contains(this)))
        throw DeveloperError("addChildAt: an object cannot be added to itself or to its own descendant");
    Ref<DisplayObject> keep = child;
    if (child->m_parent == this) {
        // Staying under the same parent is a plain reorder and sends no added or removed events.
        setChildIndex(child.get(), index);
        return child.get();
    }
    if (child->m_parent)
        child->m_parent->removeChild(child.get());
    // Clamped only after the removal above, whose handlers may have changed this list. With 3
    // children, index 10 becomes 3, the top.
    index = std::clamp(index, 0, numChildren());
    m_children.insert(m_children.begin() + index, keep);
    child->m_parent = this;
    markChanged();
    childAttached(child.get());
    child->dispatchEvent(Event(EventType::ADDED, true));
    // An ADDED handler may have taken the child away again, and then this container must not
    // announce it as on stage.
    if (child->m_parent == this && stage())
        broadcastSubtree(child.get(), EventType::ADDED_TO_STAGE);
    return child.get();
}

void Container::detachAt(int index)
{
    Ref<DisplayObject> child = m_children[index]; // alive through the notifications
    // This event bubbles, so it has to go out while the parent link still exists to lead it to the
    // ancestors.
    child->dispatchEvent(Event(EventType::REMOVED, true));
    if (child->m_parent == this && stage())
        broadcastSubtree(child.get(), EventType::REMOVED_FROM_STAGE);
    // A handler may have moved or removed the child meanwhile.
    if (child->m_parent != this)
        return;
    // The index passed in may be stale once handlers have reordered the list, so the child is
    // looked up again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        m_children.erase(it);
    child->m_parent = nullptr;
    markChanged();
    childDetached(child.get());
}

void Container::removeChild(DisplayObject* child)
{
    int i = getChildIndex(child);
    if (i >= 0)
        detachAt(i);
}

Ref<DisplayObject> Container::removeChildAt(int index)
{
    if (index < 0 || index >= numChildren())
        throw DeveloperError("removeChildAt: index " + std::to_string(index) + " out of range in '" + name() + "'");
    Ref<DisplayObject> child = m_children[index];
    detachAt(index);
    return child;
}

void Container::removeChildren(int begin, int end)
{
    // An end outside the list means the last child. On an empty list it becomes -1 and the loop
    // below does not run.
    if (end < 0 || end >= numChildren())
        end = numChildren() - 1;
    // Collected up front because each removal shifts the later indices. Removing by pointer also
    // passes over children that a handler has already taken away.
    std::vector<Ref<DisplayObject>> doomed;
    for (int i = std::max(0, begin); i <= end; ++i)
        doomed.push_back(m_children[i]);
    for (auto& c : doomed)
        removeChild(c.get());
}

DisplayObject* Container::getChildAt(int index) const
{
    if (index < 0 || index >= numChildren())
        return nullptr;
    return m_children[index].get();
}

int Container::getChildIndex(const DisplayObject* child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

void Container::setChildIndex(DisplayObject* child, int index)
{
    int from = getChildIndex(child);
    if (from < 0)
        throw DeveloperError("setChildIndex: '" + child->name() + "' is not a child of '" + name() + "'");
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index)
        return;
    Ref<DisplayObject> keep = m_children[from];
    // The index is the final position, counted after this erase: moving A to 2 in A, B, C leaves
    // B, C and inserts at the end, giving B, C, A.
    m_children.erase(m_children.begin() + from);
    m_children.insert(m_children.begin() + index, keep);
    markChanged();
}

void Container::swapChildren(DisplayObject* a, DisplayObject* b)
{
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        throw DeveloperError("swapChildren: not a child of '" + name() + "'");
    std::swap(m_children[ia], m_children[ib]);
    markChanged();
}

bool Container::contains(const DisplayObject* o) const
{
    // Climbs from o, so the cost follows its depth and not the size of this subtree. A null o
    // gives false.
    for (const DisplayObject* p = o; p; p = p->parent())
        if (p == this)
            return true;
    return false;
}

DisplayObject* Container::getChildByName(std::string_view n) const
{
    for (auto& c : m_children)
        if (c->name() == n)
            return c.get();
    return nullptr;
}

DisplayObject* Container::findByPath(std::string_view path) const
{
    const Container* at = this;
    DisplayObject* found = nullptr;
    while (true) {
        size_t dot = path.find('.');
        // For "a.b" the step is "a" and "b" remains for the next round. Without a dot, substr
        // takes the whole remainder, which is the last step.
        std::string_view step = path.substr(0, dot);
        found = at->getChildByName(step);
        if (!found || dot == std::string_view::npos)
            return found;
        at = dynamic_cast<Container*>(found);
        if (!at)
            return nullptr;
        path = path.substr(dot + 1);
    }
}

std::string Container::describeMissing(std::string_view path) const
{
    std::string where = name().empty() ? std::string(typeid(*this).name()) : name();
    // Name the first missing step too, so a typo deep in a path is easy to find.
    const Container* at = this;
    std::string_view rest = path;
    std::string walked;
    while (at) {
        size_t dot = rest.find('.');
        std::string_view step = rest.substr(0, dot);
        DisplayObject* f = at->getChildByName(step);
        // With path "a.b.c" and no b inside a, the message ends in (no 'b' under 'a'). A missing
        // first step leaves out the "under" part.
        if (!f)
            return "missing instance '" + std::string(path) + "' in '" + where + "' (no '" + std::string(step) + "'" +
                   (walked.empty() ? std::string() : " under '" + walked + "'") + ")";
        if (dot == std::string_view::npos)
            break;
        walked += (walked.empty() ? "" : ".") + std::string(step);
        at = dynamic_cast<Container*>(f);
        rest = rest.substr(dot + 1);
    }
    return "missing instance '" + std::string(path) + "' in '" + where + "'";
}

std::string Container::describeWrongType(std::string_view path, const char* type) const
{
    return "instance '" + std::string(path) + "' in '" + name() + "' is not of the expected type " + type;
}

Rect Container::localBounds() const
{
    Rect r = contentBounds();
    // Masks are not drawn themselves, so they add nothing to the bounds. Invisible children still
    // count.
    for (auto& c : m_children)
        if (!c->isMask())
            r = r.united(c->matrix().applyToRect(c->localBounds()));
    return r;
}

// --- Sprite -------------------------------------------------------------------

Sprite::Sprite() = default;
// Defined here, where Graphics is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Sprite::~Sprite() = default;

Graphics& Sprite::graphics()
{
    // Created on first use, so a sprite that never draws holds null, and the three methods below
    // must allow for that.
    if (!m_graphics)
        m_graphics = std::make_unique<Graphics>();
    return *m_graphics;
}

Rect Sprite::contentBounds() const { return m_graphics ? m_graphics->bounds() : Rect{}; }
bool Sprite::hitContent(Point local, bool shapeFlag) const { return m_graphics && m_graphics->hitTest(local, shapeFlag); }
void Sprite::paintContent(cairo_t* cr) const { if (m_graphics) m_graphics->paint(cr); }

// --- Shape --------------------------------------------------------------------

Shape::Shape() : m_graphics(std::make_unique<Graphics>()) {}
Shape::~Shape() = default;
Rect Shape::contentBounds() const { return m_graphics->bounds(); }
bool Shape::hitContent(Point local, bool shapeFlag) const { return m_graphics->hitTest(local, shapeFlag); }
void Shape::paintContent(cairo_t* cr) const { m_graphics->paint(cr); }

} // namespace plat
