#pragma once
// The base of everything on the display: a transform, a colour transform,
// visibility and input flags, and a place in the tree.
//
// Lifetime: a parent holds its children with strong references; removing a
// child only detaches it (listeners, clip state and children stay). An object
// lives while anything holds a Ref to it.
#include "platform/core/Geometry.h"
#include "platform/display/EventDispatcher.h"

#include <string>

typedef struct _cairo cairo_t;

namespace plat {

class Container;
class Stage;

class DisplayObject : public EventDispatcher {
public:
    ~DisplayObject() override;

    // --- transform -------------------------------------------------------
    double x() const { return m_x; }
    double y() const { return m_y; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) { setScaleX(v); setScaleY(v); }
    /** Degrees, clockwise, in -180..180. */
    double rotation() const { return m_skewY; }
    void setRotation(double deg);
    /** The local transform (scale, skew/rotation, translation). */
    Matrix matrix() const;
    /** Sets the transform; it is decomposed into x, y, scales and skews without loss. */
    void setMatrix(const Matrix& m);

    double alpha() const { return m_alpha; }
    void setAlpha(double v);
    bool visible() const { return m_visible; }
    void setVisible(bool v);
    const ColorTransform& colorTransform() const { return m_colorTransform; }
    void setColorTransform(const ColorTransform& ct);

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }

    // --- input -------------------------------------------------------------
    bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool v) { m_mouseEnabled = v; }

    // --- masking ------------------------------------------------------------
    /** A display object whose shape (alpha) limits what of this object shows. */
    DisplayObject* mask() const { return m_mask.get(); }
    void setMask(const Ref<DisplayObject>& m);
    /** True while this object serves as another's mask (it is then not drawn itself). */
    bool isMask() const { return m_maskOwners > 0; }

    // --- tree ----------------------------------------------------------------
    Container* parent() const { return m_parent; }
    /** The stage when on the display list, else null. */
    Stage* stage() const;
    /** Detaches from the parent if any. */
    void removeFromParent();

    // --- geometry -------------------------------------------------------------
    /** Concatenated transform from local space to stage space. */
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    /** Bounds of this object and its children in targetSpace (null: own space; stage for global). */
    Rect getBounds(const DisplayObject* targetSpace) const;
    /** Bounds in the parent's space, as width and height report them. */
    double width() const;
    double height() const;
    /** Scales so that the bounds in the parent's space get this width/height. */
    void setWidth(double w);
    void setHeight(double h);
    /** Hit test at stage coordinates: by bounds, or by drawn shape when shapeFlag. */
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;

    // --- subclass hooks ---------------------------------------------------------
    /** Bounds of this object's own content (not children), in local space. */
    virtual Rect contentBounds() const { return {}; }
    /** Whether a local point lies on this object's own content. */
    virtual bool hitContent(Point local, bool shapeFlag) const;
    /** Paints this object's own content (not children) in local space. */
    virtual void paintContent(cairo_t*) const {}
    /** Bounds of content plus descendants in local space. */
    virtual Rect localBounds() const { return contentBounds(); }

    /** Every change to anything drawn bumps this counter (lets a host skip identical frames). */
    static uint64_t changeCount();
    static void markChanged();

protected:
    DisplayObject() = default;
    void collectAncestors(std::vector<Ref<EventDispatcher>>& out) const override;

private:
    friend class Container;
    Container* m_parent = nullptr;
    std::string m_name;
    double m_x = 0, m_y = 0, m_scaleX = 1, m_scaleY = 1, m_skewX = 0, m_skewY = 0;
    double m_alpha = 1;
    bool m_visible = true;
    bool m_mouseEnabled = true;
    ColorTransform m_colorTransform;
    Ref<DisplayObject> m_mask;
    int m_maskOwners = 0;
};

} // namespace plat
