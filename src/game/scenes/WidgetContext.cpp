/*
 * Keeps one process-wide set of service pointers and hands them out as references, turning a
 * pointer that is still null into a developer error instead of a null dereference.
 */
#include "game/scenes/WidgetContext.h"

#include "platform/core/Error.h"

WidgetContext& WidgetContext::current()
{
    static WidgetContext context;
    return context;
}

namespace {

template <class T> T& require(T* p, const char* what)
{
    // Tested on each call, so a pointer set or swapped later counts from the next use.
    if (!p)
        throw plat::DeveloperError(std::string("★ERROR:WidgetContext has no ") + what + " yet (the application object sets it at start-up)");
    return *p;
}

} // namespace

BitmapDataMaster& WidgetContext::requireBitmapDataMaster() { return require(current().bitmapDataMaster, "bitmapDataMaster"); }
Pro& WidgetContext::requirePro() { return require(current().pro, "pro"); }
Savedata& WidgetContext::requireSavedata() { return require(current().savedata, "savedata"); }
