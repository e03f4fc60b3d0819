/*
 * Paints a bitmap from the fields of a BitmapDef in a fixed order, fill, gradient, border and
 * label, so that each step covers the ones before it.
 */
#include "platform/symbols/GeneratedBitmap.h"

#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Blends each byte by itself, alpha included, so no channel spills into its neighbour; t must stay
// within 0..1. Halfway from 0x00 to 0xff is 127.5, rounded to 128.
uint32_t mix(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

} // namespace

Ref<BitmapData> generateBitmap(const BitmapDef& d)
{
    Ref<BitmapData> bmp = BitmapData::create(d.width, d.height, d.transparent, d.fill);
    if (d.gradientTo) {
        int n = d.horizontal ? d.width : d.height;
        for (int i = 0; i < n; ++i) {
            // Dividing by n - 1 makes the last strip exactly gradientTo; a single strip keeps the
            // fill and avoids dividing by zero.
            uint32_t c = mix(d.fill, *d.gradientTo, n > 1 ? double(i) / (n - 1) : 0);
            bmp->fillRect(d.horizontal ? Rect{double(i), 0, 1, double(d.height)} : Rect{0, double(i), double(d.width), 1}, c);
        }
    }
    if (d.border) {
        const double w = d.width, h = d.height, t = 2;
        bmp->fillRect({0, 0, w, t}, *d.border);
        bmp->fillRect({0, h - t, w, t}, *d.border);
        bmp->fillRect({0, 0, t, h}, *d.border);
        bmp->fillRect({w - t, 0, t, h}, *d.border);
    }
    if (!d.label.empty()) {
        Ref<TextField> tf = TextField::create();
        tf->setWidth(d.width);
        tf->setHeight(d.height);
        TextFormat f;
        // A 200 by 100 bitmap gets size 25, a 20 by 20 one is raised to 8.
        f.size = d.labelSize > 0 ? d.labelSize : std::clamp(std::min(d.width, d.height) / 4.0, 8.0, 48.0);
        f.color = d.labelColor & 0xffffff;
        f.align = TextAlign::Center;
        tf->setDefaultTextFormat(f);
        tf->setWordWrap(true);
        tf->setMultiline(true);
        tf->setText(d.label);
        // The height is measured after the text is set; text too tall to centre starts at the top.
        double top = std::max(0.0, (d.height - tf->textHeight()) / 2 - TextField::kGutter);
        bmp->draw(*tf, Matrix::translation(0, top));
    }
    return bmp;
}

} // namespace plat
