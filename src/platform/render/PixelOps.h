#pragma once
// Pixel maths on Cairo's ARGB32 words: native-endian, alpha in the top byte,
// colour premultiplied by alpha. Everything stays premultiplied; only the
// colour transforms that change alpha in a way that cannot be done by scaling
// unpremultiply, one pixel at a time.
#include "platform/core/Geometry.h"

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace plat::pixel {

/** Straight 0xAARRGGBB to a premultiplied word. */
uint32_t premultiply(uint32_t argb);
/** Premultiplied word to straight 0xAARRGGBB (lossy at low alpha). */
uint32_t unpremultiply(uint32_t premultiplied);

/**
 * A colour transform prepared for a pixel pass. Three cases, cheapest first:
 * - alpha untouched: P' = clamp(P*m + o*A, 0, A), the offset scaled by alpha;
 * - alpha only scaled (alphaOffset 0, alphaMultiplier in 0..1): as above, then
 *   all four channels scaled, still without leaving premultiplied space;
 * - otherwise: unpremultiply, apply on straight colour, premultiply again.
 */
class ColorPass {
public:
    explicit ColorPass(const ColorTransform& ct);

    uint32_t apply(uint32_t premultiplied) const;
    /** Runs over a block of words; opaque blocks (RGB24) keep alpha 255 whatever ct says. */
    void run(uint8_t* data, int width, int height, int stride, bool opaque) const;

private:
    enum class Mode { KeepAlpha, ScaleAlpha, Straight };
    uint32_t applyStraight(uint32_t p) const;
    ColorTransform m_ct;
    Mode m_mode;
    float m_mul[3];
    float m_off[3]; // offset / 255, to be scaled by alpha
    float m_alphaScale;
};

/** Applies ct to every pixel of an image surface (ARGB32 or RGB24), with the flush/mark-dirty Cairo asks for. */
void applyColorTransform(cairo_surface_t* image, const ColorTransform& ct);

} // namespace plat::pixel
