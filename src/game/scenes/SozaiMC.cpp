#include "game/scenes/SozaiMC.h"

#include "game/frame/BitmapDataMaster.h"
#include "game/scenes/WidgetContext.h"
#include "platform/render/Bitmap.h"

SozaiMC::SozaiMC()
{
    // The editor's content only marks the icon's place; the icon shows one bitmap.
    stop();
    removeChildren();
}

SozaiMC::~SozaiMC() = default;

void SozaiMC::setDataIndex(int index, bool useMiniSize)
{
    if (index == dataIndex) return;
    dataIndex = index;
    if (index <= 0) {
        dropBitmap();
        return;
    }
    BitmapDataMaster& cache = WidgetContext::requireBitmapDataMaster();
    plat::Ref<plat::BitmapData> picture = useMiniSize ? cache.getSozaiImageForHeader(index) : cache.getSozaiImage(index);
    if (!m_bitmap) {
        m_bitmap = plat::Bitmap::create(picture, true);
        m_bitmap->setMouseEnabled(false);
        addChild(m_bitmap);
    } else {
        m_bitmap->setBitmapData(picture);
    }
    m_bitmap->setPosition(-picture->width() / 2.0, -picture->height() / 2.0);
}

void SozaiMC::dropBitmap()
{
    if (!m_bitmap) return;
    removeChild(m_bitmap.get());
    // Only the icon's own reference goes; the cache keeps the picture for every other icon.
    m_bitmap = nullptr;
}

void SozaiMC::_remove()
{
    dropBitmap();
}
