/*
 * Builds a dropped item around an optional picture and takes it apart again, stopping its tweens
 * before the picture holder goes.
 */
#include "game/field/ItemObject.h"

#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"

plat::Ref<ItemObject> ItemObject::create(int material, const plat::Ref<plat::BitmapData>& picture)
{
    return plat::adopt(new ItemObject(material, picture));
}

ItemObject::ItemObject(int material, const plat::Ref<plat::BitmapData>& picture) : m_material(material)
{
    // The item itself is the tap layer's target, never its picture.
    setMouseChildren(false);
    if (picture) {
        bmp = plat::Bitmap::create(picture, true);
        // An 80 x 60 picture goes to (-40, -30), so the item's position is the picture's centre.
        bmp->setPosition(-picture->width() / 2.0, -picture->height() / 2.0);
        addChild(bmp);
    }
}

void ItemObject::_remove()
{
    for (plat::TweenHandle* t : {&myTween, &collectTween}) {
        if (t->isPlaying())
            t->stop();
        *t = {};
    }
    if (bmp) {
        bmp->removeFromParent();
        bmp = nullptr;
    }
}
