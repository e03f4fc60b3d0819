/*
 * Holds the transform, mask link and tree position of a display object and answers geometry and
 * hit questions from them. Setters write plain fields and bump one global change count, and
 * matrix() rebuilds the local transform from those fields on each call. Stage-space results come
 * from concatenatedMatrix(), which climbs the parent pointers, so no cached transform needs
 * invalidating when an ancestor moves. The parent pointer itself is written by Container.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

#include <cmath>

namespace plat {

namespace {
uint64_t g_changes = 1;
}

uint64_t DisplayObject::changeCount() { return g_changes; }
void DisplayObject::markChanged() { ++g_changes; }

DisplayObject::~DisplayObject()
{
    // Undoes the count taken in setMask. The mask is still alive here because members are released
    // after this body.
    if (m_mask)
        --m_mask->m_maskOwners;
}

void DisplayObject::setX(double v) { if (m_x != v) { m_x = v; markChanged(); } }
void DisplayObject::setY(double v) { if (m_y != v) { m_y = v; markChanged(); } }
void DisplayObject::setPosition(double x, double y) { setX(x); setY(y); }
void DisplayObject::setScaleX(double v) { if (m_scaleX != v) { m_scaleX = v; markChanged(); } }
void DisplayObject::setScaleY(double v) { if (m_scaleY != v) { m_scaleY = v; markChanged(); } }

static double normaliseDegrees(double d)
{
    // fmod keeps the sign, so 270 ends as -90 and -270 as 90. Both 180 and -180 stay as they are.
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

void DisplayObject::setRotation(double deg)
{
    deg = normaliseDegrees(deg);
    double delta = deg - m_skewY;
    m_skewY = deg;
    // Turning both axes by the same delta keeps an existing skew: with skewY 0 and skewX 30, a
    // rotation of 90 gives 90 and 120.
    m_skewX = normaliseDegrees(m_skewX + delta);
    markChanged();
}

Matrix DisplayObject::matrix() const
{
    double ky = m_skewY * M_PI / 180.0, kx = m_skewX * M_PI / 180.0;
    // skewY turns the x axis and skewX the y axis. Equal angles make a plain rotation: 90 degrees
    // at scale 1 gives a=0, b=1, c=-1, d=0.
    return {m_scaleX * std::cos(ky), m_scaleX * std::sin(ky), -m_scaleY * std::sin(kx), m_scaleY * std::cos(kx), m_x, m_y};
}

void DisplayObject::setMatrix(const Matrix& m)
{
    m_x = m.tx;
    m_y = m.ty;
    m_scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    m_scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    // An axis of zero length has no direction, so its angle is set to 0.
    m_skewY = m_scaleX != 0 ? std::atan2(m.b, m.a) * 180.0 / M_PI : 0;
    m_skewX = m_scaleY != 0 ? std::atan2(-m.c, m.d) * 180.0 / M_PI : 0;
    // A mirrored transform keeps its sign in scaleY.
    if (m.determinant() < 0 && m_scaleY != 0) {
        // The square roots above lose the sign. For a=-1, d=1 they give scales of 1, with skewY
        // 180 and skewX 0; the flip makes scaleY -1 and skewX 180, from which matrix() rebuilds
        // the same transform.
        m_scaleY = -m_scaleY;
        m_skewX = normaliseDegrees(m_skewX + 180.0);
    }
    markChanged();
}

void DisplayObject::setAlpha(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    if (m_alpha != v) { m_alpha = v; markChanged(); }
}

void DisplayObject::setVisible(bool v) { if (m_visible != v) { m_visible = v; markChanged(); } }
void DisplayObject::setColorTransform(const ColorTransform& ct) { m_colorTransform = ct; markChanged(); }

void DisplayObject::setMask(const Ref<DisplayObject>& m)
{
    // One mask can serve several owners, so they are counted. Setting the same mask again goes
    // down and back up.
    if (m_mask) --m_mask->m_maskOwners;
    m_mask = m;
    if (m_mask) ++m_mask->m_maskOwners;
    markChanged();
}

Stage* DisplayObject::stage() const
{
    const DisplayObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

void DisplayObject::removeFromParent()
{
    if (m_parent)
        m_parent->removeChild(this);
}

void DisplayObject::collectAncestors(std::vector<Ref<EventDispatcher>>& out) const
{
    // Nearest parent first, without this object itself. The Refs keep the ancestors alive if a
    // handler takes the tree apart.
    for (Container* p = m_parent; p; p = p->m_parent)
        out.emplace_back(p);
}

Matrix DisplayObject::concatenatedMatrix() const
{
    Matrix m = matrix();
    for (const DisplayObject* p = m_parent; p; p = p->m_parent)
        if (p->m_parent || !dynamic_cast<const Stage*>(p)) // the stage itself has no transform
            m = m.then(p->matrix());
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const
{
    Rect local = localBounds();
    if (targetSpace == this)
        return local;
    if (!targetSpace)
        return local;
    Matrix toGlobal = concatenatedMatrix();
    Matrix fromGlobal = targetSpace->concatenatedMatrix().inverted();
    // Called on the stage, concatenatedMatrix() would include the stage's own matrix, which the
    // climb from a descendant leaves out.
    if (dynamic_cast<const Stage*>(targetSpace))
        fromGlobal = Matrix();
    return toGlobal.then(fromGlobal).applyToRect(local);
}

// Measures the box around the transformed bounds: content of 100 by 20 turned by 90 degrees
// reports a width of 20.
double DisplayObject::width() const { return matrix().applyToRect(localBounds()).width; }
double DisplayObject::height() const { return matrix().applyToRect(localBounds()).height; }

void DisplayObject::setWidth(double w)
{
    double base = localBounds().width;
    // The base leaves out this object's own scale, so a base of 50 and a w of 100 set scaleX to 2
    // whatever it was before. Empty bounds give no ratio, and the scale stays unchanged.
    if (base > 0) setScaleX(w / base);
}

void DisplayObject::setHeight(double h)
{
    double base = localBounds().height;
    if (base > 0) setScaleY(h / base);
}

bool DisplayObject::hitContent(Point local, bool) const
{
    return contentBounds().contains(local.x, local.y);
}

static bool hitTree(const DisplayObject* o, Point global, bool shapeFlag)
{
    if (!shapeFlag)
        return o->getBounds(o->stage() ? static_cast<const DisplayObject*>(o->stage()) : nullptr).contains(global.x, global.y);
    // Each level maps the stage point through its own full parent chain. Hidden children are
    // skipped with their subtrees, but the flag of the object the test starts on is not consulted.
    Point local = o->globalToLocal(global);
    if (o->hitContent(local, true))
        return true;
    if (auto* c = dynamic_cast<const Container*>(o))
        for (auto& ch : c->children())
            if (ch->visible() && hitTree(ch.get(), global, true))
                return true;
    return false;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const
{
    if (!shapeFlag) {
        // This is the box around the transformed bounds, so a rotated object is also hit in the
        // empty corners beside it.
        Rect b = concatenatedMatrix().applyToRect(localBounds());
        return b.contains(stageX, stageY);
    }
    return hitTree(this, {stageX, stageY}, true);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const
{
    // Compares stage-space boxes, not drawn shapes, so two rotated objects can report a hit
    // without touching.
    Rect a = concatenatedMatrix().applyToRect(localBounds());
    Rect b = other.concatenatedMatrix().applyToRect(other.localBounds());
    return !a.intersected(b).isEmpty();
}

} // namespace plat
