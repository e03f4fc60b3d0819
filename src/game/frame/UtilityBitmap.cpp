#include "game/frame/Utility.h"

#include "platform/render/BitmapData.h"

#include <algorithm>
#include <cmath>

plat::Ref<plat::BitmapData> MyUtil::createReSizeBitmapData(const plat::BitmapData& source, double scale)
{
    // A bitmap cannot be empty: a picture scaled below one pixel keeps one.
    int w = std::max(1, static_cast<int>(std::floor(source.width() * scale)));
    int h = std::max(1, static_cast<int>(std::floor(source.height() * scale)));
    plat::Ref<plat::BitmapData> out = plat::BitmapData::create(w, h, true, 0x00FFFFFF);
    out->draw(source, plat::Matrix::scaling(scale, scale), {}, std::nullopt, false);
    return out;
}
