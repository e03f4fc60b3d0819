#pragma once
// The display size in stage units for a screen of a given resolution: the
// 640 x 960 stage widened or heightened to the screen's proportions (the
// other side stays), truncated to whole units. A Windows system keeps
// 640 x 960 whatever the screen.
#include <string>

namespace plat {

struct DisplaySize {
    int width = 640;
    int height = 960;
    bool operator==(const DisplaySize&) const = default;
};

inline constexpr int kStageWidth = 640;
inline constexpr int kStageHeight = 960;

/** screenWidth x screenHeight in pixels, portrait or not; osName as the device reports it. */
DisplaySize adaptDisplay(int screenWidth, int screenHeight, const std::string& osName = {});

/** The stage height a host uses for a window or screen: 960, or more for a taller one (640 wide always). */
int adaptedStageHeight(int windowWidth, int windowHeight);

} // namespace plat
