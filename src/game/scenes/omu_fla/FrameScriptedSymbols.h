#pragma once
// Small editor symbols whose whole behaviour is one rule bound to a frame
// (hide, fade, stop themselves). Each is bound to its library symbol by
// registerWidgetSymbols (game/scenes/WidgetSymbols.h); nothing else names
// them. A rule runs every time the clip enters its frame, so a clip played
// again from an earlier frame runs it again.
#include "platform/display/MovieClip.h"

/** Base: checks that the art has the frame a rule is bound to. */
class FrameRuleClip : public plat::MovieClip {
protected:
    FrameRuleClip() = default;
    /** Binds rule to frame; a symbol with fewer frames is a developer error naming it. */
    void addRule(int frame, std::function<void()> rule);
};

/** The placeholder over which a 420 x 350 ad frame is laid: frame 1 hides it; its place and size stay readable. */
class AdGuideMC : public FrameRuleClip {
public:
    AdGuideMC();
};

/** An invisible dummy: frame 1 makes it transparent; it still takes taps. */
class InvisibleDummyMC : public FrameRuleClip {
public:
    InvisibleDummyMC();
};

/** An icon alignment guide: frame 1 turns pointer input off for it and all its children; it stays visible. */
class IconGuideMC : public FrameRuleClip {
public:
    IconGuideMC();
};

/** A self-hiding symbol: frame 1 hides it. */
class SelfHidingMC : public FrameRuleClip {
public:
    SelfHidingMC();
};

/** The tap effect of the paddy's straw: frame 23 stops and hides it. */
class StrawEffectMC : public FrameRuleClip {
public:
    static constexpr int END_FRAME = 23;
    StrawEffectMC();
};

/** The ghost of the school stage: frame 83 holds it until played on; frame 155 stops and hides it. */
class SchoolGhostMC : public FrameRuleClip {
public:
    static constexpr int HOLD_FRAME = 83;
    static constexpr int END_FRAME = 155;
    SchoolGhostMC();
};

/** The hourglass light of the location scene: frame 39 stops and hides it. */
class HourglassLightMC : public FrameRuleClip {
public:
    static constexpr int END_FRAME = 39;
    HourglassLightMC();
};

/** A background alignment guide: frame 1 hides it and takes it off its parent. */
class BgGuideMC : public FrameRuleClip {
public:
    BgGuideMC();
};

/** A will-o'-wisp of the cemetery: plays once and stops at its last frame, however many frames the art gives it. */
class WillOWispMC : public FrameRuleClip {
public:
    WillOWispMC();
};
