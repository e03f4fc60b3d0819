#pragma once
// What a player can see of the display tree, for the drivers that play the
// game from outside: whether an object is on show, and its instance path.
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

#include <string>

namespace soak {

/** Visible with every parent up to the stage (an object off the stage is not shown). */
inline bool shownOnStage(const plat::DisplayObject* o, const plat::Stage& stage)
{
    for (const plat::DisplayObject* p = o; p; p = p->parent()) {
        if (!p->visible())
            return false;
        if (p == &stage)
            return true;
    }
    return false;
}

/** Whether o is the object or lies inside it. */
inline bool within(const plat::DisplayObject* o, const plat::DisplayObject* object)
{
    for (const plat::DisplayObject* p = o; p; p = p->parent())
        if (p == object)
            return true;
    return false;
}

/** The instance path from the stage, as input scripts write it ("root.MapScene.back_btn"). */
inline std::string pathOf(const plat::DisplayObject* o)
{
    std::string path;
    for (const plat::DisplayObject* p = o; p && p->parent(); p = p->parent())
        path = p->name() + (path.empty() ? "" : "." + path);
    return path;
}

} // namespace soak
