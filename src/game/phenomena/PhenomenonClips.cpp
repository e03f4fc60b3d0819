#include "game/phenomena/PhenomenonClips.h"

#include "platform/core/Error.h"

// The rules capture `this`: a clip owns its frame scripts, so they never outlive it.

HoldAtEndClip::HoldAtEndClip()
{
    addRule(totalFrames(), [this] { stop(); });
}

NoticeClip::NoticeClip()
{
    addRule(DIALOG_FRAME, [this] { stop(); });
    addRule(totalFrames(), [this] { stop(); });
}

TwoPauseClip::TwoPauseClip()
{
    const auto& labels = currentLabels();
    if (labels.size() < 2 || frameOfLabel("closeFrame") == 0)
        throw plat::DeveloperError("★ERROR:" + (timeline() ? timeline()->symbol : std::string("?")) +
                                   " needs two labels and closeFrame");
    addRule(labels[0].frame, [this] { stop(); });
    addRule(labels[1].frame - 1, [this] { stop(); });
    addRule(totalFrames(), [this] { stop(); });
}
