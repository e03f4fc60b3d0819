#pragma once
// The frame the stage is rendered into: a 640 x H Cairo ARGB32 image,
// premultiplied. On little-endian machines a row is exactly
// SDL_PIXELFORMAT_ARGB8888, so a host copies rows into a streaming texture
// as they are (the frame is opaque: present it with SDL_BLENDMODE_NONE).
#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace plat {

class RenderTarget {
public:
    explicit RenderTarget(int width = 640, int height = 960);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    /** Bytes from one row to the next (at least 4 * width). */
    int stride() const;
    /** Replaces the image with a new one of this size (contents are lost). */
    void resize(int width, int height);
    /** Changes on every resize; tells a renderer that the image must be redrawn. */
    uint64_t generation() const { return m_generation; }

    /** The Cairo surface (for Renderer and tests). */
    cairo_surface_t* surface() const { return m_surface; }
    /** Pixel rows, premultiplied native-endian ARGB words; flushed first. Valid until the next render or resize. */
    const uint8_t* data() const;
    const uint32_t* row(int y) const;
    /** The premultiplied word at (x, y); 0 outside. */
    uint32_t pixel(int x, int y) const;

    /** The image as PNG bytes (Cairo unpremultiplies while encoding). */
    std::vector<uint8_t> encodePNG() const;
    /** Writes the image as a PNG file; throws std::runtime_error naming the path on failure. */
    void writePNG(const std::string& path) const;

private:
    void allocate(int width, int height);
    int m_width = 0, m_height = 0;
    cairo_surface_t* m_surface = nullptr;
    uint64_t m_generation = 0;
};

} // namespace plat
