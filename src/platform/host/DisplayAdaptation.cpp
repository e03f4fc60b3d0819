/*
 * Turns a screen's pixel size into stage units with integer arithmetic, falling back to 640 x 960
 * for sizes not above zero.
 */
#include "platform/host/DisplayAdaptation.h"

#include <algorithm>
#include <cstdint>

namespace plat {

DisplaySize adaptDisplay(int screenWidth, int screenHeight, const std::string& osName)
{
    DisplaySize d;
    if (osName.find("Windows") != std::string::npos || screenWidth <= 0 || screenHeight <= 0)
        return d;
    // Compare Y/X with 960/640 in integers: Y * 640 against X * 960.
    int64_t x = screenWidth, y = screenHeight;
    // A 1080 x 1920 screen compares 1228800 with 1036800, so the height grows to 1920 * 640 / 1080
    // = 1137, the fraction dropped.
    if (y * kStageWidth < x * kStageHeight)
        d.width = static_cast<int>(x * kStageHeight / y);
    else if (y * kStageWidth > x * kStageHeight)
        d.height = static_cast<int>(y * kStageWidth / x);
    return d;
}

int adaptedStageHeight(int windowWidth, int windowHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0)
        return kStageHeight;
    return std::max<int>(kStageHeight, static_cast<int>(int64_t(windowHeight) * kStageWidth / windowWidth));
}

} // namespace plat
