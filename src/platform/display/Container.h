#pragma once
// A display object with ordered children (index 0 is at the back).
//
// Any handler or frame script may add, remove or reorder children, including
// removing itself or its parent: the container holds a strong reference to a
// child for the duration of each notification it sends about it.
#include "platform/core/Error.h"
#include "platform/display/DisplayObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace plat {

class Container : public DisplayObject {
public:
    static Ref<Container> create() { return adopt(new Container()); }

    int numChildren() const { return static_cast<int>(m_children.size()); }
    /** Adds on top; a child of another container moves here. Returns the child. */
    DisplayObject* addChild(const Ref<DisplayObject>& child);
    DisplayObject* addChildAt(const Ref<DisplayObject>& child, int index);
    /** Detaches the child; a no-op when it is not a child of this container. */
    void removeChild(DisplayObject* child);
    Ref<DisplayObject> removeChildAt(int index);
    /** Removes children in [begin, end] (end -1: the last). */
    void removeChildren(int begin = 0, int end = -1);
    DisplayObject* getChildAt(int index) const;
    /** -1 when not a child. */
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    /** Moves the child to the top. */
    void raiseChild(DisplayObject* child) { setChildIndex(child, numChildren() - 1); }
    void swapChildren(DisplayObject* a, DisplayObject* b);
    /** True for this object itself and any descendant. */
    bool contains(const DisplayObject* o) const;
    /** The first child with this instance name, or null. */
    DisplayObject* getChildByName(std::string_view name) const;
    /** Follows a dotted instance path such as "_dialog._in.close_btn"; null when a step is missing. */
    DisplayObject* findByPath(std::string_view path) const;

    /** The child at a dotted instance path, of type T; throws a DeveloperError naming the path when missing or of another type. */
    template <class T = DisplayObject> T* child(std::string_view path) const
    {
        DisplayObject* o = findByPath(path);
        if (!o)
            throw DeveloperError(describeMissing(path));
        T* t = dynamic_cast<T*>(o);
        if (!t)
            throw DeveloperError(describeWrongType(path, typeid(T).name()));
        return t;
    }
    /** Like child<T>() but null when missing or of another type. */
    template <class T = DisplayObject> T* findChild(std::string_view path) const
    {
        return dynamic_cast<T*>(findByPath(path));
    }

    bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool v) { m_mouseChildren = v; }

    const std::vector<Ref<DisplayObject>>& children() const { return m_children; }

    Rect localBounds() const override;

protected:
    Container() = default;
    /** Called after a child was attached/detached (clips track their timeline children). */
    virtual void childAttached(DisplayObject*) {}
    virtual void childDetached(DisplayObject*) {}

private:
    std::string describeMissing(std::string_view path) const;
    std::string describeWrongType(std::string_view path, const char* type) const;
    void detachAt(int index);

    std::vector<Ref<DisplayObject>> m_children;
    bool m_mouseChildren = true;
};

/** A container that can also draw vector graphics and have a hit area. */
class Graphics;
class Sprite : public Container {
public:
    static Ref<Sprite> create() { return adopt(new Sprite()); }
    ~Sprite() override;
    Graphics& graphics();
    const Graphics* graphicsIfAny() const { return m_graphics.get(); }

    /** Another object whose shape takes this one's place in hit tests. */
    DisplayObject* hitArea() const { return m_hitArea.get(); }
    void setHitArea(const Ref<DisplayObject>& o) { m_hitArea = o; }
    bool buttonMode() const { return m_buttonMode; }
    void setButtonMode(bool v) { m_buttonMode = v; }

    Rect contentBounds() const override;
    bool hitContent(Point local, bool shapeFlag) const override;
    void paintContent(cairo_t* cr) const override;

protected:
    Sprite();

private:
    std::unique_ptr<Graphics> m_graphics;
    Ref<DisplayObject> m_hitArea;
    bool m_buttonMode = false;
};

/** A leaf that draws vector graphics. */
class Shape : public DisplayObject {
public:
    static Ref<Shape> create() { return adopt(new Shape()); }
    ~Shape() override;
    Graphics& graphics() { return *m_graphics; }
    const Graphics& graphics() const { return *m_graphics; }
    Rect contentBounds() const override;
    bool hitContent(Point local, bool shapeFlag) const override;
    void paintContent(cairo_t* cr) const override;

protected:
    Shape();

private:
    std::unique_ptr<Graphics> m_graphics;
};

} // namespace plat
