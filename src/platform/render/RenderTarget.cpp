/*
 * Owns one Cairo image surface, replaced only through allocate(), which stamps each new image with
 * a generation that Renderer compares to decide whether to redraw.
 */
#include "platform/render/RenderTarget.h"

#include "platform/core/Error.h"
#include "platform/render/PngIO.h"

#include <cairo.h>
#include <cstddef>

namespace plat {

namespace {
// Shared by all targets, so a new target at a freed one's address still has a different
// generation.
uint64_t g_generations = 0;
}

RenderTarget::RenderTarget(int width, int height) { allocate(width, height); }

RenderTarget::~RenderTarget() { cairo_surface_destroy(m_surface); }

void RenderTarget::allocate(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw DeveloperError("RenderTarget: invalid size " + std::to_string(width) + " x " + std::to_string(height));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface, not null; the old image and size stay
    // untouched until this check has passed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("RenderTarget: cannot allocate " + std::to_string(width) + " x " + std::to_string(height));
    }
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = s;
    m_width = width;
    m_height = height;
    m_generation = ++g_generations;
}

void RenderTarget::resize(int width, int height)
{
    // An equal size keeps the pixels and the generation, so it forces no redraw.
    if (width != m_width || height != m_height)
        allocate(width, height);
}

int RenderTarget::stride() const { return cairo_image_surface_get_stride(m_surface); }

const uint8_t* RenderTarget::data() const
{
    cairo_surface_flush(m_surface);
    return cairo_image_surface_get_data(m_surface);
}

const uint32_t* RenderTarget::row(int y) const
{
    // The stride counts bytes, so the offset is added before the cast; y must lie in 0..height-1.
    return reinterpret_cast<const uint32_t*>(data() + static_cast<std::ptrdiff_t>(y) * stride());
}

uint32_t RenderTarget::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return row(y)[x];
}

std::vector<uint8_t> RenderTarget::encodePNG() const { return png::encode(m_surface); }

void RenderTarget::writePNG(const std::string& path) const { png::write(m_surface, path); }

} // namespace plat
