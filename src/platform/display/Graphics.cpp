/*
 * Records drawing calls as a flat command list and interprets that list in several ways: bounds
 * and fillRuns work out boxes by arithmetic, opaqueRect inspects the first few commands, and
 * replay rebuilds the paths in Cairo. paint and the exact form of hitTest share replay, so what is
 * hit follows the same geometry as what is drawn. Fill and line styles are state that applies to
 * the shapes recorded after them, so the order of commands matters in each reading.
 */
#include "platform/display/Graphics.h"

#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace plat {

void Graphics::clear() { m_cmds.clear(); DisplayObject::markChanged(); }
// The operands go into v by position and the readers index them by number: a fill has its alpha in
// v[0], while a line has its thickness in v[0] and its alpha in v[1]. Changing an order here means
// changing each reader.
void Graphics::beginFill(uint32_t color, double alpha) { m_cmds.push_back({Op::Fill, {alpha}, color}); DisplayObject::markChanged(); }
void Graphics::endFill() { m_cmds.push_back({Op::EndFill}); }
void Graphics::lineStyle(double t, uint32_t color, double alpha) { m_cmds.push_back({Op::Line, {t, alpha}, color}); }
void Graphics::moveTo(double x, double y) { m_cmds.push_back({Op::Move, {x, y}}); }
void Graphics::lineTo(double x, double y) { m_cmds.push_back({Op::LineTo, {x, y}}); DisplayObject::markChanged(); }
void Graphics::curveTo(double cx, double cy, double x, double y) { m_cmds.push_back({Op::Curve, {cx, cy, x, y}}); }
void Graphics::drawRect(double x, double y, double w, double h) { m_cmds.push_back({Op::Rect, {x, y, w, h}}); DisplayObject::markChanged(); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh)
{
    // A negative eh, the default, copies ew: an ew of 20 alone gives corners 20 wide and 20 high.
    m_cmds.push_back({Op::RoundRect, {x, y, w, h, ew, eh < 0 ? ew : eh}});
    DisplayObject::markChanged();
}
void Graphics::drawCircle(double x, double y, double r) { m_cmds.push_back({Op::Circle, {x, y, r}}); DisplayObject::markChanged(); }
void Graphics::drawEllipse(double x, double y, double w, double h) { m_cmds.push_back({Op::Ellipse, {x, y, w, h}}); DisplayObject::markChanged(); }

// Unites a box per shape, each grown by the stroke in force when it was drawn.
Rect Graphics::bounds() const
{
    Rect r;
    double stroke = 0;
    Point pen;
    auto add = [&](Rect b) {
        // Half the stroke lies on either side of the path: a line from (0,0) to (100,0) with
        // thickness 10 gives x -5, y -5, width 110, height 10. Without a stroke the height would
        // be 0, so the next lines raise it to a tiny positive size.
        b.x -= stroke / 2; b.y -= stroke / 2; b.width += stroke; b.height += stroke;
        if (b.width <= 0) b.width = 1e-9;
        if (b.height <= 0) b.height = 1e-9;
        r = r.united(b);
    };
    for (auto& c : m_cmds) {
        switch (c.op) {
        case Op::Line: stroke = (c.v[0] > 0 && !std::isnan(c.v[0])) ? c.v[0] : 0; break;
        case Op::Move: pen = {c.v[0], c.v[1]}; break;
        case Op::LineTo:
            add({std::min(pen.x, c.v[0]), std::min(pen.y, c.v[1]), std::fabs(c.v[0] - pen.x), std::fabs(c.v[1] - pen.y)});
            pen = {c.v[0], c.v[1]};
            break;
        case Op::Curve:
            // Boxes the control point too, which encloses the curve but may be larger: from (0,0)
            // by (50,100) to (100,0) the box is 100 high, though the curve only reaches y 50.
            add({std::min({pen.x, c.v[0], c.v[2]}), std::min({pen.y, c.v[1], c.v[3]}),
                 std::max({pen.x, c.v[0], c.v[2]}) - std::min({pen.x, c.v[0], c.v[2]}),
                 std::max({pen.y, c.v[1], c.v[3]}) - std::min({pen.y, c.v[1], c.v[3]})});
            pen = {c.v[2], c.v[3]};
            break;
        case Op::Rect:
        case Op::RoundRect:
        case Op::Ellipse: add({c.v[0], c.v[1], c.v[2], c.v[3]}); break;
        case Op::Circle: add({c.v[0] - c.v[2], c.v[1] - c.v[2], 2 * c.v[2], 2 * c.v[2]}); break;
        default: break;
        }
    }
    return r;
}

static void setColor(cairo_t* cr, uint32_t color, double alpha)
{
    // Splits 0xRRGGBB into channels of 0..1: 0xFF8000 becomes 1, about 0.502 and 0. Bits above the
    // low 24 are ignored.
    cairo_set_source_rgba(cr, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0, (color & 0xff) / 255.0, alpha);
}

// Replays the commands: paints them, or (paintIt false) tests whether probe lies in a fill or stroke.
Rect Graphics::opaqueRect() const
{
    // Only a drawing that opens with a fill and then a rectangle qualifies. Writing the test as
    // !(alpha >= 1) also turns away a NaN alpha.
    if (m_cmds.size() < 2 || m_cmds[0].op != Op::Fill || !(m_cmds[0].v[0] >= 1) || m_cmds[1].op != Op::Rect)
        return {};
    // Alone in its fill: another path of the same fill wound the other way would cut a hole in it.
    if (m_cmds.size() > 2 && m_cmds[2].op != Op::Fill && m_cmds[2].op != Op::EndFill && m_cmds[2].op != Op::Line)
        return {};
    const Cmd& r = m_cmds[1];
    // One infinite or NaN operand makes the sum non-finite, so a single test covers all four.
    if (!(r.v[2] > 0 && r.v[3] > 0) || !std::isfinite(r.v[0] + r.v[1] + r.v[2] + r.v[3]))
        return {};
    return {r.v[0], r.v[1], r.v[2], r.v[3]};
}

// Merges the shapes of one fill into one box: rectangles (0,0,10,10) and (20,0,10,10) under the
// same beginFill give (0,0,30,10). On a false return, runs may already hold earlier fills, so use
// it only when the result is true.
bool Graphics::fillRuns(std::vector<Rect>& runs) const
{
    runs.clear();
    bool filling = false, any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Point pen;
    auto close = [&] {
        // A fill with no shapes after it adds no run.
        if (filling && any)
            runs.push_back({x0, y0, x1 - x0, y1 - y0});
        any = false;
    };
    auto add = [&](double ax, double ay, double bx, double by) {
        if (!filling)
            return; // a path with neither fill nor line paints nothing
        // Sorts the corners, so a negative size works: x 20 with width -10 covers 10 to 20.
        double lx = std::min(ax, bx), ly = std::min(ay, by), hx = std::max(ax, bx), hy = std::max(ay, by);
        if (!any) {
            x0 = lx, y0 = ly, x1 = hx, y1 = hy;
            any = true;
        } else {
            x0 = std::min(x0, lx), y0 = std::min(y0, ly), x1 = std::max(x1, hx), y1 = std::max(y1, hy);
        }
    };
    for (auto& c : m_cmds) {
        switch (c.op) {
        case Op::Fill: close(); filling = true; break;
        case Op::EndFill: close(); filling = false; break;
        case Op::Line:
            if (c.v[0] > 0 && !std::isnan(c.v[0]))
                return false;
            break;
        case Op::Move: pen = {c.v[0], c.v[1]}; break;
        case Op::LineTo:
            add(pen.x, pen.y, c.v[0], c.v[1]);
            pen = {c.v[0], c.v[1]};
            break;
        case Op::Curve:
            add(pen.x, pen.y, c.v[0], c.v[1]);
            add(c.v[0], c.v[1], c.v[2], c.v[3]);
            pen = {c.v[2], c.v[3]};
            break;
        case Op::Rect:
        case Op::RoundRect:
        case Op::Ellipse: add(c.v[0], c.v[1], c.v[0] + c.v[2], c.v[1] + c.v[3]); break;
        case Op::Circle: add(c.v[0] - c.v[2], c.v[1] - c.v[2], c.v[0] + c.v[2], c.v[1] + c.v[2]); break;
        }
    }
    // A last fill without endFill still counts.
    close();
    return true;
}

// Shapes only extend the current path; flush paints or tests it when a style command arrives and
// once more at the end.
void Graphics::replay(cairo_t* cr, bool paintIt, Point probe, bool* hit, double alpha) const
{
    bool filling = false;
    uint32_t fillColor = 0;
    double fillAlpha = 1;
    double stroke = 0;
    uint32_t strokeColor = 0;
    double strokeAlpha = 1;

    auto flush = [&]() {
        if (paintIt) {
            if (filling) {
                // The preserve variant keeps the path for the stroke, which therefore lies over
                // the fill. Alphas multiply per path: a fill of 0.5 painted at 0.5 comes out at
                // 0.25.
                setColor(cr, fillColor, fillAlpha * alpha);
                cairo_fill_preserve(cr);
            }
            if (stroke > 0) {
                cairo_set_line_width(cr, stroke);
                setColor(cr, strokeColor, strokeAlpha * alpha);
                cairo_stroke_preserve(cr);
            }
        } else if (hit && !*hit) {
            // Colour alpha plays no part here, so a fully transparent fill can still be hit.
            if (filling && cairo_in_fill(cr, probe.x, probe.y)) *hit = true;
            if (stroke > 0) {
                cairo_set_line_width(cr, stroke);
                if (cairo_in_stroke(cr, probe.x, probe.y)) *hit = true;
            }
        }
        // Without this the finished shapes would be painted again under the next style.
        cairo_new_path(cr);
    };

    for (auto& c : m_cmds) {
        switch (c.op) {
        case Op::Fill:
            // Must come before the state changes, because the path so far belongs to the old
            // style.
            flush();
            filling = true;
            fillColor = c.color;
            fillAlpha = c.v[0];
            break;
        case Op::EndFill:
            flush();
            filling = false;
            break;
        case Op::Line:
            flush();
            stroke = (c.v[0] > 0 && !std::isnan(c.v[0])) ? c.v[0] : 0;
            strokeColor = c.color;
            strokeAlpha = c.v[1];
            break;
        case Op::Move: cairo_move_to(cr, c.v[0], c.v[1]); break;
        case Op::LineTo:
            // With no current point Cairo treats a line as a move, and the first segment from the
            // origin would be lost.
            if (!cairo_has_current_point(cr)) cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, c.v[0], c.v[1]);
            break;
        case Op::Curve: {
            double x0 = 0, y0 = 0;
            if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
            else cairo_move_to(cr, 0, 0);
            // quadratic to cubic
            double c1x = x0 + 2.0 / 3.0 * (c.v[0] - x0), c1y = y0 + 2.0 / 3.0 * (c.v[1] - y0);
            // Each cubic control point lies two thirds of the way from an end point to the
            // quadratic one: for x 0, 30, 60 they are 20 and 40.
            double c2x = c.v[2] + 2.0 / 3.0 * (c.v[0] - c.v[2]), c2y = c.v[3] + 2.0 / 3.0 * (c.v[1] - c.v[3]);
            cairo_curve_to(cr, c1x, c1y, c2x, c2y, c.v[2], c.v[3]);
            break;
        }
        case Op::Rect:
            cairo_rectangle(cr, c.v[0], c.v[1], c.v[2], c.v[3]);
            break;
        case Op::RoundRect: {
            double x = c.v[0], y = c.v[1], w = c.v[2], h = c.v[3];
            // The operands are full corner widths and heights, so they are halved, then capped at
            // half the side: ew 300 on a width of 100 gives rx 50.
            double rx = std::min(c.v[4] / 2, w / 2), ry = std::min(c.v[5] / 2, h / 2);
            cairo_new_sub_path(cr);
            cairo_save(cr);
            if (rx <= 0 || ry <= 0) {
                cairo_rectangle(cr, x, y, w, h);
            } else {
                cairo_move_to(cr, x + rx, y);
                cairo_line_to(cr, x + w - rx, y);
                cairo_curve_to(cr, x + w, y, x + w, y, x + w, y + ry);
                cairo_line_to(cr, x + w, y + h - ry);
                cairo_curve_to(cr, x + w, y + h, x + w, y + h, x + w - rx, y + h);
                cairo_line_to(cr, x + rx, y + h);
                cairo_curve_to(cr, x, y + h, x, y + h, x, y + h - ry);
                cairo_line_to(cr, x, y + ry);
                cairo_curve_to(cr, x, y, x, y, x + rx, y);
                cairo_close_path(cr);
            }
            cairo_restore(cr);
            break;
        }
        case Op::Circle:
            // Starts a separate subpath; otherwise the arc would be joined to the previous point
            // by a line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, c.v[0], c.v[1], c.v[2], 0, 2 * M_PI);
            cairo_close_path(cr);
            break;
        case Op::Ellipse: {
            double w = c.v[2], h = c.v[3];
            // A zero scale is an invalid matrix and would put the Cairo context into an error
            // state.
            if (w <= 0 || h <= 0) break;
            cairo_new_sub_path(cr);
            cairo_save(cr);
            cairo_translate(cr, c.v[0] + w / 2, c.v[1] + h / 2);
            cairo_scale(cr, w / 2, h / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            // The path keeps its shape after the restore, while a later stroke uses the unscaled
            // matrix, so its width is not stretched with the ellipse.
            cairo_restore(cr);
            cairo_close_path(cr);
            break;
        }
        }
    }
    flush();
}

bool Graphics::hitTest(Point p, bool shapeFlag) const
{
    if (m_cmds.empty()) return false;
    if (!shapeFlag) return bounds().contains(p.x, p.y);
    // One pixel is enough, since Cairo's in-fill and in-stroke tests ignore surface size and
    // nothing is painted. It is created once and reused by later calls.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    bool hit = false;
    replay(cr, false, p, &hit);
    cairo_destroy(cr);
    return hit;
}

void Graphics::paint(cairo_t* cr, double alpha) const
{
    if (m_cmds.empty()) return;
    cairo_save(cr);
    // Cairo's save does not cover the path, so any path left by the caller is dropped to keep it
    // out of the first flush.
    cairo_new_path(cr);
    replay(cr, true, {}, nullptr, alpha);
    cairo_restore(cr);
}

} // namespace plat
