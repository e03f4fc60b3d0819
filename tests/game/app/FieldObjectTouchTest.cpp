// A player aims at the middle of a field object: every object of every stage
// must take the touch there and a fingertip around it, also those drawn as thin strokes or in parts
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
            // A fingertip, not a pixel: the middle and a little around it (the objects sway).
            for (plat::Point d : {plat::Point{0, 0}, plat::Point{-12, 0}, plat::Point{12, 0}, plat::Point{0, -12}, plat::Point{0, 12}}) {
                double x = b.x + b.width / 2 + d.x, y = b.y + b.height / 2 + d.y;
                plat::DisplayObject* hit = r.g.host().stage().input().hitTarget(x, y);
                bool onObject = false;
                for (plat::DisplayObject* p = hit; p; p = p->parent())
                    onObject = onObject || p == o;
                EXPECT_TRUE(onObject) << "location " << location << ", " << o->name() << " at " << d.x << "," << d.y
                                      << " from its middle: the touch reached " << (hit ? hit->name() : std::string("nothing"));
            }
        }
    }
}
