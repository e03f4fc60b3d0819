#pragma once
// The frame rules of the phenomenon clips: where each clip holds so that the
// player, which only looks at the frame a clip shows, can wait on it.
#include "game/scenes/omu_fla/FrameScriptedSymbols.h"

/** Plays once and holds on its last frame (3, 7, 9, 10, 15, 17). */
class HoldAtEndClip : public FrameRuleClip {
public:
    HoldAtEndClip();
};

/** The notice of 6: holds on frame 10 with its dialog up, and on its last frame. */
class NoticeClip : public FrameRuleClip {
public:
    static constexpr int DIALOG_FRAME = 10;
    NoticeClip();
};

/** 20: holds on its first label, on the frame before its second, and on its last frame. */
class TwoPauseClip : public FrameRuleClip {
public:
    TwoPauseClip();
};
