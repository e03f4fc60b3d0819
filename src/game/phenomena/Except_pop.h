#pragma once
// The phenomenon player: one shared pop-up of the application object that
// performs one strange phenomenon at a time over the scene that asked for it
// (myUser), collects it in the save state and, the first time only, shows its
// result card. The scenes step it first in their loops and do nothing else in
// a frame while it reports busy.
//
// Each number's own set-up and states are a Performance registered for that
// number (registerPerformance); the player does what they share. A number
// with no performance registered closes the player on its next step without
// collecting anything.
#include "game/frame/Base_pop.h"
#include "game/phenomena/Performance.h"
#include "platform/core/Geometry.h"

#include <memory>
#include <string>

namespace plat {
class Bitmap;
class BitmapData;
} // namespace plat
class CollectKaiki_pop;
class MyClickManager;
class SoundMaster;

class Except_pop : public Base_pop {
public:
    Except_pop();
    ~Except_pop() override;

    /** The shared player of the application object (callException_pop: made on first use, raised to the top). */
    static Except_pop& shared();

    // --- entry points --------------------------------------------------------
    /** Starts the performance of phenomenon `pattern` (1..20), replacing any that runs. */
    void _start(int pattern);
    /** Opens at the end step for `pattern`: no performance, its card if it is still due. */
    void _callResult(int pattern);
    /** The per-frame step from the owner; sets busy. */
    void play_loop() override;
    /** The app is being suspended: a busy performance ends at the next step. */
    void _chudan() { chudanFlg = 1; }
    void _active() {}
    /** The owner scene is being deleted: everything is dropped and the player closes; it stays usable. */
    void _remove() override;
    /** Closes the player (disposal, taps, hidden off the stage, endFlg 1). */
    void _stop() override;

    // --- what the owner reads --------------------------------------------------
    /** True while the owner must do nothing else in this frame. */
    bool busy = false;
    /** 1 after the player closed; the owner sets it back to 0. */
    int endFlg = 0;
    int playNo = 0;

    // --- common states -----------------------------------------------------------
    static constexpr int STATE_END = 2;
    static constexpr int STATE_RESULT = 3;
    static constexpr int STATE_CLOSE = 4;
    /** The per-number states of the performances and the common 2, 3, 4. */
    int statsFlg = 0;

    /** Length of a capture performance: 15 seconds. */
    static constexpr int PLAY_FRAME = 15 * 24;
    /** Each colour channel c shows as 255 - c. */
    static const plat::ColorTransform negativeCT;
    static const plat::ColorTransform normalCT;

    // --- for the performances ------------------------------------------------------
    /** The number's performance from now on (replaces an earlier registration). */
    static void registerPerformance(int number, PerformanceFactory factory);
    static bool hasPerformance(int number);

    /** The performance clip made from the library, or null. */
    plat::MovieClip* kaikiMC() const { return m_kaikiMC.get(); }
    /** The capture of the owner scene (phenomena 1 and 2), or null. */
    plat::Bitmap* myBmp() const { return m_myBmp.get(); }
    plat::BitmapData* myBd() const { return m_myBd.get(); }
    /**
     * A fresh 840 x 1160 capture of the owner scene's area from (-100, -100),
     * on opaque white, added above the player's own children.
     */
    plat::Bitmap* makeCapture();
    /** Pauses the background music; the end step resumes it. */
    void pauseMusic();

    /** Remembers the pointer's stage position: the wait for a tap begins. */
    void remember();
    /** The pointer-poll tap: a pointer that moved off the remembered point sets tapFlg. */
    void checkTapFlg();
    /** checkTapFlg, then uses a tap seen and not yet used. */
    bool takeTap();
    int tapFlg = 0;
    double memento_stage_x = 0, memento_stage_y = 0;
    /** The stage's pointer x (stage units), 0 off the display. */
    double pointerX() const;

    /** The player and all its children take taps, or none of them do. */
    void setTakesTaps(bool on);

    plat::DisplayObject* owner() const { return myUser.get(); }
    SoundMaster* sound() const;
    MyClickManager* taps() const;
    CollectKaiki_pop& resultCard() const { return *collect_kaiki_pop; }
    /** Whether the running performance's clips are the iOS variants. */
    bool iOS() const;

private:
    bool stepStates();
    bool endStep();
    void disposeImages();
    void closeCard();
    void toLocationClose();

    CollectKaiki_pop* collect_kaiki_pop;
    std::unique_ptr<Performance> m_performance;
    plat::Ref<plat::MovieClip> m_kaikiMC;
    plat::Ref<plat::Bitmap> m_myBmp;
    plat::Ref<plat::BitmapData> m_myBd;
    int bgmChudanFlg = 0;
    int chudanFlg = 0;
};
