/*
 * Converts between straight and premultiplied colour and applies colour transforms to blocks of
 * Cairo pixels. A ColorPass picks its mode once, when built; run then walks the rows and apply
 * follows that mode for each word. applyColorTransform wraps a pass for a whole surface. Results
 * keep each colour channel at or below alpha, as Cairo's premultiplied format requires.
 */
#include "platform/render/PixelOps.h"

#include <cairo.h>
#include <cstddef>

namespace plat::pixel {

namespace {
// Rounds to nearest by truncation, which is right only for values that are not negative; callers
// clamp first or multiply non-negative numbers.
inline int roundPos(float v) { return static_cast<int>(v + 0.5f); }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int kShift[3] = {16, 8, 0};
} // namespace

uint32_t premultiply(uint32_t argb)
{
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    uint32_t out = a << 24;
    for (int s : kShift) {
        uint32_t c = (argb >> s) & 0xff;
        // Adding 127 makes the integer division round to nearest. Channel 255 at alpha 128 gives
        // (32640 + 127) / 255 = 128.
        out |= ((c * a + 127) / 255) << s;
    }
    return out;
}

uint32_t unpremultiply(uint32_t p)
{
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    uint32_t out = a << 24;
    for (int s : kShift) {
        uint32_t c = (p >> s) & 0xff;
        uint32_t v = (c * 255 + a / 2) / a;
        // The cap matters for a word whose colour exceeds its alpha: colour 120 at alpha 100 gives
        // 306, which would spill into the next channel.
        out |= (v > 255 ? 255 : v) << s;
    }
    return out;
}

ColorPass::ColorPass(const ColorTransform& ct) : m_ct(ct)
{
    const double mul[3] = {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier};
    const double off[3] = {ct.redOffset, ct.greenOffset, ct.blueOffset};
    for (int i = 0; i < 3; ++i) {
        m_mul[i] = static_cast<float>(mul[i]);
        m_off[i] = static_cast<float>(off[i] / 255.0);
    }
    m_alphaScale = static_cast<float>(ct.alphaMultiplier);
    // The order goes from cheapest to most general. Straight takes what is left, such as an alpha
    // offset or a multiplier above 1, where alpha can grow.
    if (ct.keepsAlpha())
        m_mode = Mode::KeepAlpha;
    else if (ct.alphaOffset == 0 && ct.alphaMultiplier >= 0 && ct.alphaMultiplier <= 1)
        m_mode = Mode::ScaleAlpha;
    else
        m_mode = Mode::Straight;
}

uint32_t ColorPass::apply(uint32_t p) const
{
    if (m_mode == Mode::Straight)
        return applyStraight(p);
    uint32_t a = p >> 24;
    if (a == 0)
        return 0; // nothing to colour, and alpha can only shrink here
    float af = static_cast<float>(a);
    float scale = m_mode == Mode::ScaleAlpha ? m_alphaScale : 1.0f;
    uint32_t outA = m_mode == Mode::ScaleAlpha ? static_cast<uint32_t>(roundPos(af * scale)) : a;
    uint32_t out = outA << 24;
    // Alpha and colour get the same scale after the clamp, so colour cannot pass alpha. With alpha
    // 200, colour 100 and alphaMultiplier 0.5, the word ends with alpha 100 and colour 50. In
    // KeepAlpha, an offset of 51 adds 0.2 * alpha, so 20 at alpha 100.
    for (int i = 0; i < 3; ++i) {
        float c = static_cast<float>((p >> kShift[i]) & 0xff);
        // In premultiplied space the offset is scaled by alpha, and the result may not exceed alpha.
        float v = clampf(c * m_mul[i] + af * m_off[i], 0.0f, af) * scale;
        out |= static_cast<uint32_t>(roundPos(v)) << kShift[i];
    }
    return out;
}

uint32_t ColorPass::applyStraight(uint32_t p) const
{
    uint32_t a = p >> 24;
    float af = static_cast<float>(a);
    float outA = clampf(af * static_cast<float>(m_ct.alphaMultiplier) + static_cast<float>(m_ct.alphaOffset), 0.0f, 255.0f);
    // Colours below are multiplied by this rounded alpha, the one stored, so rounding cannot lift
    // them above it.
    int outAi = roundPos(outA);
    if (outAi == 0)
        return 0;
    const float off[3] = {static_cast<float>(m_ct.redOffset), static_cast<float>(m_ct.greenOffset), static_cast<float>(m_ct.blueOffset)};
    uint32_t out = static_cast<uint32_t>(outAi) << 24;
    for (int i = 0; i < 3; ++i) {
        float pc = static_cast<float>((p >> kShift[i]) & 0xff);
        // A fully transparent pixel has no colour; it counts as black.
        float straight = a ? clampf(pc * 255.0f / af, 0.0f, 255.0f) : 0.0f;
        float c = clampf(straight * m_mul[i] + off[i], 0.0f, 255.0f);
        out |= static_cast<uint32_t>(roundPos(c * static_cast<float>(outAi) / 255.0f)) << kShift[i];
    }
    return out;
}

void ColorPass::run(uint8_t* data, int width, int height, int stride, bool opaque) const
{
    if (opaque && m_mode != Mode::KeepAlpha) {
        // An opaque block stays opaque: only the colour part applies.
        ColorTransform colourOnly = m_ct;
        colourOnly.alphaMultiplier = 1;
        colourOnly.alphaOffset = 0;
        // With multiplier 1 and offset 0 the new pass is expected to be KeepAlpha, which is what
        // ends the recursion.
        ColorPass(colourOnly).run(data, width, height, stride, true);
        return;
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        if (opaque) {
            for (int x = 0; x < width; ++x)
                row[x] = apply(row[x] | 0xff000000u);
        } else {
            // Empty words are skipped except in Straight mode, where an alpha offset can make them
            // visible: word 0 with alphaOffset 128 and redOffset 255 becomes 0x80800000.
            for (int x = 0; x < width; ++x)
                if (row[x] != 0 || m_mode == Mode::Straight)
                    row[x] = apply(row[x]);
        }
    }
}

void applyColorTransform(cairo_surface_t* image, const ColorTransform& ct)
{
    if (ct.isIdentity() || !image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_format_t fmt = cairo_image_surface_get_format(image);
    if (fmt != CAIRO_FORMAT_ARGB32 && fmt != CAIRO_FORMAT_RGB24)
        return;
    cairo_surface_flush(image);
    ColorPass(ct).run(cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
                      cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image),
                      fmt == CAIRO_FORMAT_RGB24);
    cairo_surface_mark_dirty(image);
}

} // namespace plat::pixel
