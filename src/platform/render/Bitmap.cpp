#include "platform/render/Bitmap.h"

#include <cairo.h>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// Bilinear is a third cheaper than Cairo's GOOD and looks the same until an
// image is shrunk to less than half, where it starts to drop pixels.
cairo_filter_t smoothFilter(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    return std::min(sx, sy) < 0.5 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR;
}
} // namespace

Bitmap::Bitmap(Ref<BitmapData> data, bool smoothing) : m_data(std::move(data)), m_smoothing(smoothing) {}
Bitmap::~Bitmap() = default;

void Bitmap::setBitmapData(Ref<BitmapData> data)
{
    m_data = std::move(data);
    markChanged();
}

void Bitmap::setSmoothing(bool v)
{
    if (m_smoothing != v) {
        m_smoothing = v;
        markChanged();
    }
}

Rect Bitmap::contentBounds() const
{
    if (!m_data || m_data->disposed())
        return {};
    return m_data->rect();
}

bool Bitmap::hitContent(Point local, bool shapeFlag) const
{
    if (!contentBounds().contains(local.x, local.y))
        return false;
    if (!shapeFlag || !m_data->transparent())
        return true;
    return (m_data->getPixel32(static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y))) >> 24) != 0;
}

void Bitmap::paint(cairo_t* cr, double alpha, bool forceSmoothing) const
{
    if (!m_data || m_data->disposed() || alpha <= 0)
        return;
    cairo_pattern_t* p = cairo_pattern_create_for_surface(m_data->surface());
    cairo_pattern_set_filter(p, (m_smoothing || forceSmoothing) ? smoothFilter(cr) : CAIRO_FILTER_FAST);
    cairo_set_source(cr, p);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (alpha >= 1 && !m_data->transparent() && m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 &&
        m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0)) {
        // Opaque pixels on whole pixels: a copy of its rectangle gives what blending it over
        // would, without reading what lies under it.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, m_data->width(), m_data->height());
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (alpha >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_pattern_destroy(p);
    // Drop the source so the cr does not keep the pixels alive.
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
}

} // namespace plat
