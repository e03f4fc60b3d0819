/*
 * Puts a hidden filled rectangle into a container and, if that is a Sprite, makes it the hit area;
 * removal undoes both.
 */
#include "game/frame/DummySprite.h"

#include "platform/display/Graphics.h"

using namespace plat;

void DummySprite::_start(Container* user, double x, double y, double width, double height, int index)
{
    user->addChildAt(Ref<DisplayObject>(this), index);
    graphics().clear();
    graphics().beginFill(0xffffff);
    graphics().drawRect(x, y, width, height);
    graphics().endFill();
    setVisible(false);
    if (auto* s = dynamic_cast<Sprite*>(user))
        s->setHitArea(Ref<DisplayObject>(this));
}

void DummySprite::_remove()
{
    Ref<DummySprite> keep(this); // the parent may hold the last reference
    Container* p = parent();
    if (!p)
        return;
    p->removeChild(this);
    graphics().clear();
    // Cleared only while it is still this rectangle, so a hit area set later by other code stays.
    if (auto* s = dynamic_cast<Sprite*>(p); s && s->hitArea() == this)
        s->setHitArea(nullptr);
}
