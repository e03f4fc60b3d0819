#pragma once
// The scene interface. Every scene is a clip that also implements this; the
// scene switcher drives these calls (see SceneController).
#include "platform/display/MovieClip.h"

class IFScene {
public:
    virtual ~IFScene() = default;
    /** Curtain opened on a newly built scene: attach the frame handler and taps, start music and ads. */
    virtual void _start() = 0;
    /** A change away was asked for: detach loop and taps, stop ads and music. */
    virtual void _remove() = 0;
    /** The curtain is shut: release children and owned shared pop-ups. */
    virtual void _delete() = 0;
    /** Another scene is added over this one: stop loop and taps; stays alive off the display. */
    virtual void _taiki() {}
    /** Brought back from being held (instead of _start). */
    virtual void _fukki() {}
    /** The app was suspended / resumed while this scene was started. */
    virtual void _chudan() {}
    virtual void _active() {}
    /** The app is exiting while this scene was started: keep in the store what lives only on screen. */
    virtual void _exit() {}
};

/** A scene is a clip with the scene interface. */
class SceneBase : public plat::MovieClip, public IFScene {
protected:
    SceneBase() = default;
};
