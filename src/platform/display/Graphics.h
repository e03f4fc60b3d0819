#pragma once
// Vector drawing of a Sprite or Shape: fills, strokes, rectangles, circles,
// ellipses and paths, recorded as commands and painted with Cairo.
#include "platform/core/Geometry.h"

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;

namespace plat {

class Graphics {
public:
    void clear();
    /** colour 0xRRGGBB, alpha 0..1. */
    void beginFill(uint32_t color, double alpha = 1.0);
    void endFill();
    /** thickness <= 0 (or NaN) turns strokes off. */
    void lineStyle(double thickness, uint32_t color = 0, double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);

    bool empty() const { return m_cmds.empty(); }
    Rect bounds() const;
    bool hitTest(Point p, bool shapeFlag) const;
    /**
     * A rectangle this drawing paints fully opaque: its first fill, at full
     * alpha, when that fill is one rectangle (whatever is drawn after it lies
     * on top and cannot make it see-through). Empty when there is none.
     */
    Rect opaqueRect() const;
    /**
     * The bounds of each fill, in drawing order, into runs; false when the
     * drawing has a line (a line lies over its fill). Fills whose bounds stay
     * apart can take an alpha in their colours instead of through a group.
     */
    bool fillRuns(std::vector<Rect>& runs) const;
    void paint(cairo_t* cr) const { paint(cr, 1.0); }
    /** Paints with every colour's alpha multiplied by alpha. */
    void paint(cairo_t* cr, double alpha) const;

private:
    enum class Op { Fill, EndFill, Line, Move, LineTo, Curve, Rect, RoundRect, Circle, Ellipse };
    struct Cmd {
        Op op;
        double v[6] = {0, 0, 0, 0, 0, 0};
        uint32_t color = 0;
    };
    void replay(cairo_t* cr, bool paintIt, Point probe, bool* hit, double alpha = 1.0) const;
    std::vector<Cmd> m_cmds;
};

} // namespace plat
