#pragma once
// The lifecycle procedures of the application object, which only Main calls:
// the stage and device settings at start-up, suspension, resumption and exit.
#include "platform/device/DeviceFacts.h"
#include "platform/host/DisplayAdaptation.h"

class Main;

class MainShori {
public:
    /** Frame rate, stage settings, display adaptation, audio mode. */
    static void _constract(Main& m);
    /** Suspension: ads hidden, sound and scene suspended, the time stored, frames stopped. */
    static void _chudan(Main& m);
    /** Resumption; after chudan_sec seconds away or more the game goes back to the title. */
    static void _active(Main& m, int chudan_sec = 900);
    /** Exit: the time stored, exit code 0. */
    static void _exit(Main& m);

    /** The device display in stage units for a device (a taller screen raises the height, a wider one the width). */
    static plat::DisplaySize displayOf(const plat::DeviceProfile& device);
    /** The reminder's delay for the longest cooling time left: 0 none, else at least 120 seconds. */
    static int reminderDelay(int coolingSec);
};
