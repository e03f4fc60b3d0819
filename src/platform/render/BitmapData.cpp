/*
 * Holds a Cairo image surface and edits it either by writing its words directly or by painting
 * through a temporary Cairo context. Direct access follows one order: check that the surface is
 * live, clip to the bitmap, flush Cairo, touch the words, then call markDirty. Colours are
 * premultiplied on the way in and unpremultiplied on the way out, while copies between bitmaps
 * move the stored words. The factories pass one surface reference to the object, which gives it up
 * in dispose or in the destructor.
 */
#include "platform/render/BitmapData.h"

#include "platform/core/Error.h"
#include "platform/display/DisplayObject.h"
#include "platform/render/PixelOps.h"
#include "platform/render/PngIO.h"
#include "platform/render/Renderer.h"

#include <cairo.h>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace plat {

namespace {

constexpr int kMaxSide = 8191;

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Rounds to whole pixels and clips to 0..width x 0..height.
IntRect pixelRect(const Rect& r, int width, int height)
{
    // The two edges are rounded, not the width, so rectangles that share an edge neither overlap
    // nor leave a gap. For x = 0.4 and width 1.2 the edges 0.4 and 1.6 round to 0 and 2, which
    // makes the result 2 pixels wide.
    long x0 = std::lround(r.x), y0 = std::lround(r.y);
    long x1 = std::lround(r.x + r.width), y1 = std::lround(r.y + r.height);
    x0 = std::max(0L, x0);
    y0 = std::max(0L, y0);
    x1 = std::min<long>(width, x1);
    y1 = std::min<long>(height, y1);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

void setCairoMatrix(cairo_t* cr, const Matrix& m)
{
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

// Cairo puts a context into an error state when it is given a matrix without an inverse, so both
// draw methods test this first and return with nothing drawn. A scale of 0 on one axis gives
// determinant 0 and ends there.
bool invertible(const Matrix& m)
{
    double det = m.determinant();
    return std::isfinite(det) && det != 0 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

} // namespace

// Takes over the caller's reference without adding one. The size and opacity are read once here,
// and later bounds checks rely on these cached values.
BitmapData::BitmapData(cairo_surface_t* image)
    : m_surface(image),
      m_width(cairo_image_surface_get_width(image)),
      m_height(cairo_image_surface_get_height(image)),
      m_transparent(cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24)
{
}

BitmapData::~BitmapData()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

Ref<BitmapData> BitmapData::create(int width, int height, bool transparent, uint32_t fillColor)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw DeveloperError("BitmapData: invalid size " + std::to_string(width) + " x " + std::to_string(height) +
                             " (each side must be 1.." + std::to_string(kMaxSide) + ")");
    cairo_surface_t* s = cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    // Cairo reports a failed allocation through the status of the surface it returns, not through
    // a null pointer.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("BitmapData: cannot allocate " + std::to_string(width) + " x " + std::to_string(height));
    }
    Ref<BitmapData> b = adopt(new BitmapData(s));
    // Goes through fillRect so that the colour is premultiplied, or forced opaque, as in any later
    // fill.
    b->fillRect(b->rect(), fillColor);
    return b;
}

Ref<BitmapData> BitmapData::decodePNG(std::span<const uint8_t> bytes, const std::string& sourceName)
{
    return adopt(new BitmapData(png::decode(bytes, sourceName)));
}

Ref<BitmapData> BitmapData::loadPNG(const std::string& path) { return adopt(new BitmapData(png::read(path))); }

Ref<BitmapData> BitmapData::adoptSurface(cairo_surface_t* image)
{
    // On a throw the reference has not been taken, so the caller still owns the surface. Other
    // formats are refused because the pixel code here reads 32-bit words with 8 bits a channel.
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32 &&
         cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24))
        throw DeveloperError("BitmapData::adoptSurface: needs a valid ARGB32 or RGB24 image surface");
    return adopt(new BitmapData(image));
}

void BitmapData::requireLive(const char* what) const
{
    if (!m_surface)
        throw DeveloperError(std::string("BitmapData::") + what + ": the bitmap data was disposed");
}

// The stride is in bytes, so the row offset is added before the cast to words. There is no check
// here: callers must have a live surface and a y inside the bitmap.
uint32_t* BitmapData::rowPtr(int y) const
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface) +
                                       static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface));
}

// Must follow each direct write: Cairo may otherwise go on using what it cached of the old pixels,
// and the change count would not move.
void BitmapData::markDirty()
{
    if (m_surface)
        cairo_surface_mark_dirty(m_surface);
    DisplayObject::markChanged();
}

uint32_t BitmapData::getPixel32(int x, int y) const
{
    requireLive("getPixel32");
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    // Completes pending Cairo drawing so that the word read from memory is current.
    cairo_surface_flush(m_surface);
    uint32_t p = rowPtr(y)[x];
    // The top byte of an RGB24 word is unused in Cairo, so alpha 255 is put in rather than read.
    return m_transparent ? pixel::unpremultiply(p) : (p | 0xff000000u);
}

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xffffffu; }

void BitmapData::setPixel32(int x, int y, uint32_t argb)
{
    requireLive("setPixel32");
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    cairo_surface_flush(m_surface);
    rowPtr(y)[x] = m_transparent ? pixel::premultiply(argb) : (argb | 0xff000000u);
    markDirty();
}

void BitmapData::setPixel(int x, int y, uint32_t rgb)
{
    // Outside the bitmap getPixel32 returns 0 and setPixel32 then ignores the write, so no bounds
    // check is needed here. The colour passes through premultiply with the old alpha, so a pixel
    // of alpha 0 stays 0.
    uint32_t alpha = getPixel32(x, y) & 0xff000000u;
    setPixel32(x, y, alpha | (rgb & 0xffffffu));
}

void BitmapData::fillRect(const Rect& r, uint32_t argb)
{
    requireLive("fillRect");
    IntRect ir = pixelRect(r, m_width, m_height);
    if (ir.empty())
        return;
    uint32_t word = m_transparent ? pixel::premultiply(argb) : (argb | 0xff000000u);
    cairo_surface_flush(m_surface);
    for (int y = ir.y; y < ir.y + ir.h; ++y)
        std::fill_n(rowPtr(y) + ir.x, ir.w, word);
    markDirty();
}

void BitmapData::colorTransform(const Rect& r, const ColorTransform& ct)
{
    requireLive("colorTransform");
    IntRect ir = pixelRect(r, m_width, m_height);
    if (ir.empty() || ct.isIdentity())
        return;
    cairo_surface_flush(m_surface);
    // Starts at the rectangle's first word but steps by the full surface stride, so pixels to the
    // left and right of the rectangle are untouched.
    pixel::ColorPass(ct).run(reinterpret_cast<uint8_t*>(rowPtr(ir.y) + ir.x), ir.w, ir.h,
                             cairo_image_surface_get_stride(m_surface), !m_transparent);
    markDirty();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform& ct,
                      std::optional<Rect> clip, bool smoothing)
{
    requireLive("draw");
    if (!invertible(matrix))
        return;
    cairo_t* cr = cairo_create(m_surface);
    // The clip is in bitmap pixels, so it goes on before the matrix.
    if (clip) {
        cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cr);
    }
    setCairoMatrix(cr, matrix);
    Renderer r;
    // Has to be set before renderSubtree, which does the drawing.
    r.setForceSmoothing(smoothing);
    r.renderSubtree(cr, source, ct);
    cairo_destroy(cr);
    markDirty();
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform& ct,
                      std::optional<Rect> clip, bool smoothing)
{
    requireLive("draw");
    source.requireLive("draw (source)");
    if (!invertible(matrix))
        return;
    // Drawing a surface onto itself is undefined in Cairo: go through a copy.
    Ref<BitmapData> copy = &source == this ? clone() : Ref<BitmapData>();
    const BitmapData& src = copy ? *copy : source;
    cairo_t* cr = cairo_create(m_surface);
    if (clip) {
        cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cr);
    }
    setCairoMatrix(cr, matrix);
    // EXTEND_PAD repeats the edge pixels without end, so without this clip the paint would spread
    // them over the rest of the target. It is set after the matrix, in source pixels, and
    // intersects the caller's clip.
    cairo_rectangle(cr, 0, 0, src.m_width, src.m_height);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(src.m_surface);
    cairo_pattern_set_filter(p, smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_FAST);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD); // crisp edges under scaling
    if (ct.isIdentity()) {
        cairo_set_source(cr, p);
        cairo_paint(cr);
    } else {
        // The source is painted into a group first so that ct changes only the drawn pixels, not
        // those already in this bitmap. The transformed group is then blended over them.
        cairo_push_group(cr);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_t* g = cairo_pop_group(cr);
        cairo_surface_t* gs = nullptr;
        // The surface still belongs to the pattern g, so it is not destroyed separately.
        cairo_pattern_get_surface(g, &gs);
        pixel::applyColorTransform(gs, ct);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    markDirty();
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect, Point destPoint)
{
    requireLive("copyPixels");
    source.requireLive("copyPixels (source)");
    long sx = std::lround(sourceRect.x), sy = std::lround(sourceRect.y);
    long w = std::lround(sourceRect.x + sourceRect.width) - sx, h = std::lround(sourceRect.y + sourceRect.height) - sy;
    long dx = std::lround(destPoint.x), dy = std::lround(destPoint.y);
    // Clip to the source, moving the destination along, then to this bitmap.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    // Each cut moves both sides together. With sy = -2, h = 10 and dy = 5, the two missing rows
    // are skipped: dy becomes 7, h becomes 8 and sy 0.
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    w = std::min<long>(w, source.m_width - sx);
    h = std::min<long>(h, source.m_height - sy);
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min<long>(w, m_width - dx);
    h = std::min<long>(h, m_height - dy);
    if (w <= 0 || h <= 0)
        return;
    cairo_surface_flush(source.m_surface);
    cairo_surface_flush(m_surface);
    bool toOpaque = !m_transparent, fromOpaque = !source.m_transparent;
    // Rows in an order that is safe when source and destination overlap (same bitmap).
    bool upward = &source == this && dy > sy;
    for (long i = 0; i < h; ++i) {
        long row = upward ? h - 1 - i : i;
        const uint32_t* from = source.rowPtr(int(sy + row)) + sx;
        uint32_t* to = rowPtr(int(dy + row)) + dx;
        if (toOpaque == fromOpaque) {
            // Both sides store words the same way, so they are copied as they are. memmove, not
            // memcpy, because the two ranges can overlap within a row when a bitmap is shifted
            // sideways.
            std::memmove(to, from, size_t(w) * 4);
        } else {
            // Opaque pixels gain alpha 255; transparent ones put on an opaque bitmap show over black.
            for (long x = 0; x < w; ++x)
                to[x] = from[x] | 0xff000000u;
        }
    }
    markDirty();
}

Ref<BitmapData> BitmapData::scaled(int width, int height, bool smoothing) const
{
    requireLive("scaled");
    // create checks the requested size, so a side outside 1..8191 throws here before any drawing.
    Ref<BitmapData> out = create(width, height, m_transparent, 0);
    cairo_t* cr = cairo_create(out->m_surface);
    // The factors are target size over source size: 50 pixels scaled to 200 give 4. The image
    // therefore covers the target exactly and needs no clip, unlike in draw.
    cairo_scale(cr, double(width) / m_width, double(height) / m_height);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(m_surface);
    cairo_pattern_set_filter(p, smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_FAST);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    // SOURCE stores the scaled pixels, alpha included, instead of blending them over the fill.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    out->markDirty();
    return out;
}

Ref<BitmapData> BitmapData::clone() const
{
    requireLive("clone");
    Ref<BitmapData> out = create(m_width, m_height, m_transparent, 0);
    // Both bitmaps have the same size and format, so this takes the plain row copy and replaces
    // the whole fill.
    out->copyPixels(*this, rect(), {0, 0});
    return out;
}

void BitmapData::dispose()
{
    if (!m_surface)
        return;
    // Gives up this object's reference only; a Cairo pattern made from the surface holds its own.
    // The null pointer marks the disposed state, makes a second call harmless and keeps the
    // destructor from releasing again.
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    m_width = m_height = 0;
    DisplayObject::markChanged();
}

std::vector<uint8_t> BitmapData::encodePNG() const
{
    requireLive("encodePNG");
    return png::encode(m_surface);
}

} // namespace plat
