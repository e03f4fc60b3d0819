#pragma once
// What the game asks of the device: screen size, manufacturer, OS name and the
// application descriptor. On a phone these come from the system; here from a
// profile that the host picks (--device) and tests set.
#include <optional>
#include <string>

namespace plat {

struct DeviceProfile {
    /** Screen resolution in pixels, portrait. */
    int screenWidth = 1080;
    int screenHeight = 1920;
    /** Tested by the game for "iOS", "Android" and "Linux". */
    std::string manufacturer = "Desktop Linux";
    /** Tested by the game for "Windows". */
    std::string osName = "Linux";
    /** The application descriptor (an XML text; the push environment marker lives in it). */
    std::string appDescriptor;

    /**
     * The built-in profiles: "iOS", "Android", "Linux" (a phone-shaped 9:16
     * screen each, never the monitor's size), "Linux-640x960" and "Linux-3x4".
     */
    static std::optional<DeviceProfile> preset(const std::string& name);
};

/** The process-wide device facts (the "Linux" preset until set). */
const DeviceProfile& deviceProfile();
void setDeviceProfile(const DeviceProfile& profile);

} // namespace plat
