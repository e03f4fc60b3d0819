#pragma once
// The base of every pop-up window: its open flag, opening at (0, 0) and
// closing off the stage, and an optional dim layer whose alpha follows the
// progress of a driving clip (as a rule the pop-up's own opening animation).
//
// Protocol around it: owners step their open pop-ups once a frame through
// play_loop and read int flags; tap handlers only set flags; a pop-up never
// calls its owner back.
#include "platform/display/MovieClip.h"

class Main;
class Savedata;

class Base_pop : public plat::MovieClip {
public:
    /** 1 while the pop-up is open; owners poll it. */
    int startFlg = 0;
    /**
     * The scene that opened a shared pop-up of the application object (the
     * phenomenon player, the order card); a leaving scene releases only the
     * shared pop-ups it opened. Unused by other pop-ups.
     */
    plat::WeakRef<plat::DisplayObject> myUser;

    /** Opens: at (0, 0), shown, own timeline from frame 1, dim layer at 0. */
    void to_start();
    /** Closes: off the stage at x = 3000 and hidden; timeline and dim layer stay as they are. */
    void to_stop();
    /** One step from the owner: the dim layer follows the driving clip's frame. */
    virtual void play_loop();
    /** Drops the references (the pop-up is not used again). Subclasses unregister their taps first. */
    virtual void _remove();
    /**
     * Closes the pop-up as its own close does (subclasses drop their taps and
     * ad frames, then call to_stop). The application object closes its open
     * shared pop-ups this way when the game returns to the title.
     */
    virtual void _stop() { to_stop(); }

    double dimAlpha() const { return bgAlpha; }

protected:
    /**
     * Hidden and stopped; the application object and its save state are taken
     * now. The last frame of a longer timeline stops it, as the opening
     * animation's art expects.
     */
    Base_pop();
    /** Remembers the fading clip's drawn alpha, the fading clip and the driving clip. */
    void setSynchroBgAlpha(plat::DisplayObject* fading, plat::MovieClip* driving);

    Main* main = nullptr;
    Savedata* savedata = nullptr;
    double bgAlpha = 0;
    plat::WeakRef<plat::DisplayObject> bgMC;
    plat::WeakRef<plat::MovieClip> synchroMC;
};
