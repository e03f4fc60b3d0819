#include "game/frame/BitmapDataMaster.h"

#include "game/data/Pro.h"
#include "game/frame/Utility.h"
#include "platform/core/Error.h"
#include "platform/render/BitmapData.h"
#include "platform/symbols/SymbolLibrary.h"

#include <algorithm>

plat::Ref<plat::MovieClip> ClipClass::create() const
{
    if (!m_library)
        throw plat::DeveloperError("★ERROR:空のクリップクラスからは作れません");
    return m_library->createClip(m_symbol);
}

BitmapDataMaster::BitmapDataMaster(plat::SymbolLibrary& library, const Pro& pro) : BitmapDataMaster(library, pro.SOZAI_NUMS) {}

BitmapDataMaster::BitmapDataMaster(plat::SymbolLibrary& library, int sozaiNums)
    : SOZAI_NUMS(sozaiNums), m_library(library)
{
    // With no materials at all every request reads material 1, so slot 1 always exists.
    size_t slots = static_cast<size_t>(std::max(sozaiNums, 1)) + 1;
    m_sozaiImages.resize(slots);
    m_headerImages.resize(slots);
    m_wispClasses.resize(WISP_KINDS + 1);
}

int BitmapDataMaster::clampSozai(int n) const
{
    if (n > SOZAI_NUMS) n = SOZAI_NUMS;
    if (n < 1) n = 1;
    return n;
}

plat::Ref<plat::BitmapData> BitmapDataMaster::makeFixed(const std::string& symbol)
{
    // A private copy of the symbol's pixels: the cache hands it out to every
    // object that shows it. Nothing draws into it, so there is no "fixed" flag
    // to set on this platform; change counting costs nothing while unchanged.
    return m_library.createBitmapData(symbol);
}

plat::Ref<plat::BitmapData> BitmapDataMaster::getSozaiImage(int n)
{
    n = clampSozai(n);
    plat::Ref<plat::BitmapData>& slot = m_sozaiImages[static_cast<size_t>(n)];
    if (!slot) {
        std::string symbol = "SOZAI_IMAGE_" + std::to_string(n);
        // A missing picture falls back to material 1's, as a bitmap of its own stored under n.
        slot = makeFixed(m_library.has(symbol) ? symbol : "SOZAI_IMAGE_1");
    }
    return slot;
}

plat::Ref<plat::BitmapData> BitmapDataMaster::getSozaiImageForHeader(int n)
{
    n = clampSozai(n);
    plat::Ref<plat::BitmapData>& slot = m_headerImages[static_cast<size_t>(n)];
    if (!slot)
        slot = MyUtil::createReSizeBitmapData(*getSozaiImage(n), HEADER_SCALE);
    return slot;
}

plat::Ref<plat::BitmapData> BitmapDataMaster::getHaikei(int area, int pattern)
{
    if (area > Pro::AREA_NUMS) area = Pro::AREA_NUMS;
    if (area < 1) area = 1;
    std::string symbol = "Haikei_" + std::to_string(area) + "_" + std::to_string(pattern);
    if (!m_library.has(symbol))
        return nullptr;
    return m_library.createBitmapData(symbol);
}

const ClipClass& BitmapDataMaster::getWilloWispClass(int k)
{
    k = std::clamp(k, 1, WISP_KINDS);
    ClipClass& slot = m_wispClasses[static_cast<size_t>(k)];
    if (!slot) {
        std::string symbol = "Wisp_" + std::to_string(k);
        // Part of the art's contract: a missing or wrong symbol is a developer error now, not at first use.
        if (m_library.kind(symbol) != plat::SymbolKind::Clip)
            throw plat::DeveloperError("★ERROR:" + symbol + " はクリップではありません (" + m_library.fileOf(symbol) + ")");
        slot = ClipClass(m_library, symbol);
    }
    return slot;
}

plat::Ref<plat::BitmapData> BitmapDataMaster::getSnsImage()
{
    if (!m_snsImage)
        m_snsImage = makeFixed("SNS_IMG");
    return m_snsImage;
}
