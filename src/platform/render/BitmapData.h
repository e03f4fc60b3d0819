#pragma once
// Pixels that display objects share: a Cairo image, premultiplied inside,
// with a straight-colour (unpremultiplied) 0xAARRGGBB API at the edges.
//
// A transparent bitmap is ARGB32; an opaque one is RGB24 and stays opaque
// (alpha given to it is ignored). Every change bumps
// DisplayObject::changeCount(), so frames that show it are redrawn.
// After dispose() the size reads 0, bitmaps showing it draw nothing, and
// any other call is a DeveloperError.
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace plat {

class DisplayObject;

class BitmapData : public RefCounted {
public:
    /** width and height in 1..8191; fillColor is straight 0xAARRGGBB (alpha ignored when opaque). */
    static Ref<BitmapData> create(int width, int height, bool transparent = true, uint32_t fillColor = 0xffffffff);
    /** Decodes PNG bytes; a corrupt image is a DeveloperError naming sourceName. */
    static Ref<BitmapData> decodePNG(std::span<const uint8_t> bytes, const std::string& sourceName = "PNG data");
    /** Reads a PNG file; a missing or corrupt file is a DeveloperError naming the path. */
    static Ref<BitmapData> loadPNG(const std::string& path);
    /** Takes over an ARGB32 or RGB24 image surface (its reference passes to the bitmap). */
    static Ref<BitmapData> adoptSurface(cairo_surface_t* image);
    ~BitmapData() override;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect rect() const { return {0, 0, double(m_width), double(m_height)}; }
    bool transparent() const { return m_transparent; }
    bool disposed() const { return m_surface == nullptr; }

    /** Straight 0xAARRGGBB at (x, y); 0 outside the bitmap. */
    uint32_t getPixel32(int x, int y) const;
    /** 0xRRGGBB (straight) at (x, y); 0 outside. */
    uint32_t getPixel(int x, int y) const;
    /** Sets a straight 0xAARRGGBB pixel; ignored outside the bitmap. */
    void setPixel32(int x, int y, uint32_t argb);
    /** Sets the colour 0xRRGGBB and keeps the pixel's alpha. */
    void setPixel(int x, int y, uint32_t rgb);
    /** Fills a rectangle (clipped to the bitmap, edges rounded) with straight 0xAARRGGBB, replacing what was there. */
    void fillRect(const Rect& r, uint32_t argb);
    /** Applies a colour transform to the pixels of a rectangle. */
    void colorTransform(const Rect& r, const ColorTransform& ct);

    /**
     * Renders source's content and descendants over this bitmap. The source's
     * own transform, alpha, colour transform, visibility and mask are ignored;
     * its children's apply. matrix maps the source's space to bitmap pixels;
     * clip (bitmap pixels) limits what changes; ct applies to the drawn
     * result; smoothing smooths every bitmap in the source (otherwise each
     * Bitmap's own flag counts).
     */
    void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform& ct = {},
              std::optional<Rect> clip = std::nullopt, bool smoothing = false);
    /** Paints another bitmap's pixels over this one, with the same parameters. */
    void draw(const BitmapData& source, const Matrix& matrix = {}, const ColorTransform& ct = {},
              std::optional<Rect> clip = std::nullopt, bool smoothing = false);
    /** Copies a rectangle of source (which may be this) to destPoint, replacing pixels (no blending). */
    void copyPixels(const BitmapData& source, const Rect& sourceRect, Point destPoint);
    /** A new bitmap of this size holding this image scaled to fit exactly. */
    Ref<BitmapData> scaled(int width, int height, bool smoothing = true) const;
    Ref<BitmapData> clone() const;

    /** Frees the pixels now; bitmaps that share this data draw nothing from then on. */
    void dispose();

    /** PNG bytes of the image (straight alpha, as PNG stores it). */
    std::vector<uint8_t> encodePNG() const;

    /** The Cairo image (null once disposed). Direct writes must be followed by markDirty(). */
    cairo_surface_t* surface() const { return m_surface; }
    /** Tells Cairo and the frame skipper that the pixels were written directly. */
    void markDirty();

private:
    BitmapData(cairo_surface_t* image);
    void requireLive(const char* what) const;
    uint32_t* rowPtr(int y) const;

    cairo_surface_t* m_surface = nullptr;
    int m_width = 0, m_height = 0;
    bool m_transparent = true;
};

} // namespace plat
