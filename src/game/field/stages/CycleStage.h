#pragma once
// The tap cycle all ten stages share, written once and driven by the stage's
// row of StageTable: a tap turns into an animation, a lost hit point and a
// dropped item, and the fifth into a break (fade-out, wait, fade back in as a
// dark, shadowed object that counts down and grows back).
//
// Slots 1 and 3 run the animation-first cycle (states 0 idle, 1 animating,
// 2 fading out, 3 waiting, 4 fading in); slot 2 the drop-first cycle (0 idle,
// 1 tapped, 2 animating, 3 fading out, 4 waiting, 5 fading in). Stages with
// extras of their own override the small hooks below.
#include "game/field/LocationArea.h"
#include "game/field/stages/StageTable.h"

class CycleStage : public LocationArea {
public:
    static constexpr int HP_MAX = 5;
    /** Steps of the wait between fade-out and fade-in: it ends on the 19th. */
    static constexpr int WAIT_STEPS = 18;
    static constexpr double FADE_OUT_STEP = 0.1;
    static constexpr double FADE_IN_STEP = 1.0 / 32;

    void _init(FieldUser* user) override;
    bool play_loop() override;
    void tapObject(MyEvent& e) override { LocationArea::tapObject(e); }
    void _remove() override;

    const StageSpec& spec() const { return m_spec; }
    int hp(int slot) const { return hpArr[slot]; }
    int tapState(int slot) const { return tapFlg[slot]; }
    /** The click handler of a field object (what a tap on it does). */
    void tapFieldObject(int slot, MyEvent& e);

protected:
    explicit CycleStage(const StageSpec& spec);

    void toActivateFieldObject(plat::MovieClip* obj, int i) override;
    /** The per-step display of the three objects: damage frames, shadows, countdowns, growing back. */
    virtual void sync_field_loop();
    virtual void addEvents();
    virtual void removeEvents();

    // Hooks for the stages' extras; each does nothing here.
    /** An active object's damage frame was just chosen because its hit points changed. */
    virtual void onDamageFrame(int /*slot*/, int /*frame*/) {}
    /** Called on every step while the object cools. */
    virtual void onCooling(int /*slot*/) {}
    /** The wait of a break sequence ended (fading in begins). */
    virtual void onWaitEnd(int /*slot*/) {}
    /** The end of _init. */
    virtual void afterInit() {}
    /** A tap on the object was taken (its sound, state, animation and effect are under way). */
    virtual void onTapTaken(int /*slot*/, MyEvent& /*e*/) {}
    /** One step of a slot's tap cycle; the shared cycles unless a stage has one of its own. */
    virtual void stepSlot(int slot);
    /** The stage's own step, after the slot cycles, the cooling times and the display. */
    virtual void afterCycles() {}
    /** A busy condition of the stage's own, tested before the shared ones. */
    virtual bool ownBusy() const { return false; }

    /** An object whose damage frames are another clip (null: it has none). */
    void setDamageClip(int slot, plat::MovieClip* clip) { m_damage[slot] = clip; }
    static void playSE(const std::string& id);
    static void stopSE(const std::string& id);

    plat::MovieClip* obj(int slot) const { return dropFromObjects[slot]; }
    plat::MovieClip* animationOf(int slot) const { return m_anim[slot]; }
    plat::MovieClip* damageOf(int slot) const { return m_damage[slot]; }
    plat::MovieClip* inOf(int slot) const { return m_in[slot]; }

    std::array<int, SLOTS + 1> hpArr{};
    std::array<int, SLOTS + 1> tapFlg{};
    std::array<int, SLOTS + 1> mementoHpArray{};

private:
    void stepAnimationFirst(int slot);
    void stepDropFirst(int slot);
    void backToFrame1(int slot);
    bool fadingOut(int slot) const;
    bool animationEnded(int slot) const;
    void playBreakSound();

    const StageSpec& m_spec;
    std::array<plat::MovieClip*, SLOTS + 1> m_anim{};
    std::array<plat::MovieClip*, SLOTS + 1> m_damage{};
    std::array<plat::MovieClip*, SLOTS + 1> m_in{};
};
