/*
 * Builds the named device profiles and holds the one in use for the whole process. A preset starts
 * from the struct's defaults and overrides only what differs. The current profile begins as the
 * Linux preset and is replaced whole when another is set.
 */
#include "platform/device/DeviceFacts.h"

#include "platform/core/Version.h"

namespace plat {

namespace {

// A minimal descriptor. The iOS one carries an active production push
// environment the way a signed build's entitlements do.
std::string descriptor(bool ios)
{
    std::string d = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<application>\n"
                    "  <id>jp.well.omu</id>\n"
                    "  <versionNumber>" + std::string(appVersion()) + "</versionNumber>\n";
    if (ios)
        d += "  <iPhone><Entitlements><![CDATA[\n"
             "    <key>aps-environment</key>\n"
             "    <string>production</string>\n"
             "  ]]></Entitlements></iPhone>\n";
    return d + "</application>\n";
}

DeviceProfile& current()
{
    // Built on the first call. The dereference relies on preset() knowing the name "Linux".
    static DeviceProfile p = *DeviceProfile::preset("Linux");
    return p;
}

} // namespace

std::optional<DeviceProfile> DeviceProfile::preset(const std::string& name)
{
    DeviceProfile p;
    p.appDescriptor = descriptor(false);
    if (name == "iOS") {
        p.screenWidth = 750;
        p.screenHeight = 1334;
        p.manufacturer = "Phone iOS";
        p.osName = "iPhone OS 17.0";
        p.appDescriptor = descriptor(true);
    } else if (name == "Android") {
        p.manufacturer = "Android Linux";
        p.osName = "Linux 5.10";
    } else if (name == "Linux") {
        // defaults: 1080 x 1920, "Desktop Linux", "Linux"
    } else if (name == "Linux-640x960") {
        p.screenWidth = 640;
        p.screenHeight = 960;
    } else if (name == "Linux-3x4") {
        p.screenWidth = 768;
        p.screenHeight = 1024;
    } else {
        // Names must match exactly, case included; an unknown one gives no profile rather than the
        // Linux defaults.
        return std::nullopt;
    }
    return p;
}

const DeviceProfile& deviceProfile() { return current(); }
// Assigns into the same object, so references handed out earlier by deviceProfile() show the new
// values.
void setDeviceProfile(const DeviceProfile& profile) { current() = profile; }

} // namespace plat
