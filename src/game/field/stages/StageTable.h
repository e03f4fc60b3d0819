#pragma once
// What the ten stages' thirty field objects differ in, as data: the shared
// tap cycle (CycleStage) reads it, so each stage class only adds its extras.
#include <array>
#include <string>
#include <vector>

/** When the break sound "brokestone" plays in an object's break sequence. */
enum class BreakSound {
    AtBreak,        // animation-first cycle: when the last hit point is lost
    AtAnimationEnd, // drop-first cycle: when the last tap's animation has ended
    AfterFadeOut,   // either cycle: when the fade-out is over
};

/** Which of the two shared tap cycles an object runs. */
enum class CycleKind {
    AnimationFirst, // slots 1 and 3: the animation plays, then the item drops
    DropFirst,      // slot 2: the item drops at once, the animation plays on
};

struct FieldObjectSpec {
    /** Instance name of the object clip in the stage. */
    std::string instance;
    /** Sound id of a tap. */
    std::string tapSound;
    /** Path below the object of the clip a tap plays ("_in" or "_in._in._in"). */
    std::string animation;
    /** Instance name of the one-shot tap effect in the stage; empty for none. */
    std::string effect;
    BreakSound breakSound = BreakSound::AtBreak;
    /** Paths below the object sent to frame 1 (and stopped) at the end of the wait. */
    std::vector<std::string> backToFrame1;
    /** The damage frame changes only once the tap animation has stopped. */
    bool damageWaitsForAnimation = false;
    /** Drop-first: `_in` goes to frame 1 when the last tap's animation ends. */
    bool inToFrame1AtAnimationEnd = false;
    /** Animation-first: `_in` keeps the alpha the fade-out left at the end of the wait (instead of 0). */
    bool keepAlphaAtWaitEnd = false;
};

struct StageSpec {
    /** The stage class (and library symbol) name. */
    std::string className;
    int location = 0;
    /** Slots 1..3; slot 0 unused. */
    std::array<FieldObjectSpec, 4> objects;
    /** The slot-2 object clip is stopped at construction. */
    bool stopSlot2 = false;
    /** Instance name of the stage's phenomenon clip; empty for none. */
    std::string kaikiClip;
};

class StageTable {
public:
    static constexpr int LOCATIONS = 10;
    /** The stage of location 1..10; any other number gives the shrine's (location 9). */
    static const StageSpec& forLocation(int location);
    /** The class name of location n's stage, by the same rule. */
    static const std::string& className(int location) { return forLocation(location).className; }
    /** The cycle of a slot: slot 2 drops first, slots 1 and 3 animate first. */
    static CycleKind cycleOf(int slot) { return slot == 2 ? CycleKind::DropFirst : CycleKind::AnimationFirst; }
};
