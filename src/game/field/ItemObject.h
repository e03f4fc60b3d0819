#pragma once
// One dropped material item on the play field. It owns only the holder of
// its picture; the picture itself is the bitmap cache's, shared by every
// item of the material. Only the play field creates and removes items.
#include "platform/display/MovieClip.h"
#include "platform/tween/TweenManager.h"

namespace plat {
class Bitmap;
class BitmapData;
} // namespace plat

class ItemObject : public plat::MovieClip {
public:
    /** The item of a material, its picture centred on its origin (none: an empty item). */
    static plat::Ref<ItemObject> create(int material, const plat::Ref<plat::BitmapData>& picture);

    /** Stops each tween that still plays and forgets it; takes the holder off and forgets the picture. */
    void _remove();

    int material() const { return m_material; }
    plat::Bitmap* picture() const { return bmp.get(); }

    /** Slot 1..3 of the field object that dropped it. */
    int myKey = 0;
    /** Serial among the lying items of its slot. */
    int iSubKey = 0;
    /** Its fall; the item cannot be picked up while it plays. */
    plat::TweenHandle myTween;
    /** Its flight to the order list or the bag. */
    plat::TweenHandle collectTween;
    /**
     * Already in the stock: the app was sent away while it lay, and it was
     * credited then so that ending the app could not lose it. Picking it up,
     * pushing it out or leaving must not credit it again.
     */
    bool banked = false;

private:
    ItemObject(int material, const plat::Ref<plat::BitmapData>& picture);
    int m_material;
    plat::Ref<plat::Bitmap> bmp;
};
