#pragma once
// An invisible rectangle installed as a clip's hit area: the full-stage tap
// catcher (by default the 840 × 1160 work area around the stage).
#include "platform/display/Container.h"

class DummySprite : public plat::Sprite {
public:
    static plat::Ref<DummySprite> create() { return plat::adopt(new DummySprite()); }

    void _start(plat::Container* user, double x = -100, double y = -100, double width = 840, double height = 1160, int index = 0);
    void _remove();

protected:
    DummySprite() = default;
};
