// A player aims at the middle of a field object: every object of every stage
// must take the touch there, also those drawn as thin strokes or in parts
// (a shackle's two rings, a tool's tines), not the ground behind them.
#include "LocationRun.h"

#include "platform/display/Stage.h"

#include <gtest/gtest.h>

TEST(FieldObjects, EveryObjectTakesATouchAtItsMiddle)
{
    for (int location = 1; location <= 10; ++location) {
        LocationRun r;
        r.enter(location);
        r.lightUp();
        r.g.frames(30);
        for (int slot = 1; slot <= 3; ++slot) {
            plat::DisplayObject* o = r.stage()->fieldObject(slot);
            plat::Rect b = o->getBounds(&r.g.host().stage());
            plat::DisplayObject* hit = r.g.host().stage().input().hitTarget(b.x + b.width / 2, b.y + b.height / 2);
            bool onObject = false;
            for (plat::DisplayObject* p = hit; p; p = p->parent())
                onObject = onObject || p == o;
            EXPECT_TRUE(onObject) << "location " << location << ", " << o->name() << ": the touch reached "
                                  << (hit ? hit->name() : std::string("nothing"));
        }
    }
}
