#pragma once
// The material icon: one picture of a material, centred on the icon's origin.
// Whatever the editor drew inside the symbol is removed when it is built.
// The picture is the bitmap cache's own (shared, never copied or freed here).
// The bitmap child takes no pointer input; the icon itself stays a tap target.
#include "platform/display/MovieClip.h"

namespace plat {
class Bitmap;
}

class SozaiMC : public plat::MovieClip {
public:
    SozaiMC();
    ~SozaiMC() override;

    /**
     * Shows material index (0 or less: no picture), at header size (0.8) with
     * useMiniSize. Asking again for the material shown does nothing, also when
     * only the size differs.
     */
    void setDataIndex(int index, bool useMiniSize = false);
    /** Drops the picture and the bitmap child; the icon is not used afterwards. */
    void _remove();

    int getDataIndex() const { return dataIndex; }
    /** The bitmap child, null while no picture is shown. */
    plat::Bitmap* bitmap() const { return m_bitmap.get(); }

private:
    void dropBitmap();

    int dataIndex = -1; // -1 when built, so the first call always takes effect
    plat::Ref<plat::Bitmap> m_bitmap;
};
