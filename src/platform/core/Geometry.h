#pragma once
// Points, rectangles, affine matrices and colour transforms, in stage units.
#include <algorithm>
#include <cmath>

namespace plat {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    /** Smallest rectangle holding both; an empty side is ignored. */
    Rect united(const Rect& o) const
    {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rect intersected(const Rect& o) const
    {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

/** Affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty. */
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    /** Scale, then rotate (degrees), then translate: a display object's own transform. */
    static Matrix compose(double x, double y, double sx, double sy, double rotationDeg)
    {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /** this followed by o (o applied after this). */
    Matrix then(const Matrix& o) const
    {
        return {a * o.a + b * o.c, a * o.b + b * o.d,
                c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    double determinant() const { return a * d - b * c; }
    Matrix inverted() const
    {
        double det = determinant();
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect applyToRect(const Rect& r) const
    {
        if (r.isEmpty()) return {};
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}), apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) { l = std::min(l, q.x); t = std::min(t, q.y); rr = std::max(rr, q.x); bb = std::max(bb, q.y); }
        return {l, t, rr - l, bb - t};
    }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const Matrix&) const = default;
};

/**
 * Per-channel multipliers and offsets on straight (non-premultiplied) colour,
 * offsets in 0..255 units. Negative multipliers are allowed (a negative image
 * is m = -1, o = 255).
 */
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const
    {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    /** True when only colour changes: alpha is left as it is. */
    bool keepsAlpha() const { return alphaMultiplier == 1 && alphaOffset == 0; }
    /** inner applied first, then this. */
    ColorTransform concat(const ColorTransform& inner) const
    {
        ColorTransform r;
        r.redMultiplier = inner.redMultiplier * redMultiplier;
        r.greenMultiplier = inner.greenMultiplier * greenMultiplier;
        r.blueMultiplier = inner.blueMultiplier * blueMultiplier;
        r.alphaMultiplier = inner.alphaMultiplier * alphaMultiplier;
        r.redOffset = inner.redOffset * redMultiplier + redOffset;
        r.greenOffset = inner.greenOffset * greenMultiplier + greenOffset;
        r.blueOffset = inner.blueOffset * blueMultiplier + blueOffset;
        r.alphaOffset = inner.alphaOffset * alphaMultiplier + alphaOffset;
        return r;
    }
    /** Brightness in -1..1 as the editor's "brightness" colour effect defines it. */
    static ColorTransform brightness(double b)
    {
        ColorTransform ct;
        if (b < 0) {
            ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 + b;
        } else if (b > 0) {
            ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - b;
            ct.redOffset = ct.greenOffset = ct.blueOffset = 255 * b;
        }
        return ct;
    }
    bool operator==(const ColorTransform&) const = default;
};

} // namespace plat
