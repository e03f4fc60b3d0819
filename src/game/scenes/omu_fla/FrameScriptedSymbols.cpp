#include "game/scenes/omu_fla/FrameScriptedSymbols.h"

#include "platform/core/Error.h"

void FrameRuleClip::addRule(int frame, std::function<void()> rule)
{
    if (totalFrames() < frame) {
        std::string symbol = timeline() ? timeline()->symbol : std::string("(clip made in code)");
        throw plat::DeveloperError("★ERROR:" + symbol + " needs frame " + std::to_string(frame) + " for its frame rule, but has " +
                                   std::to_string(totalFrames()));
    }
    addFrameScript(frame, std::move(rule));
}

// The rules capture `this`: a clip owns its frame scripts, so they never outlive it.

AdGuideMC::AdGuideMC()
{
    addRule(1, [this] { setVisible(false); });
}

InvisibleDummyMC::InvisibleDummyMC()
{
    addRule(1, [this] { setAlpha(0); });
}

IconGuideMC::IconGuideMC()
{
    addRule(1, [this] {
        setMouseEnabled(false);
        setMouseChildren(false);
    });
}

SelfHidingMC::SelfHidingMC()
{
    addRule(1, [this] { setVisible(false); });
}

StrawEffectMC::StrawEffectMC()
{
    addRule(END_FRAME, [this] {
        stop();
        setVisible(false);
    });
}

SchoolGhostMC::SchoolGhostMC()
{
    addRule(HOLD_FRAME, [this] { stop(); });
    addRule(END_FRAME, [this] {
        stop();
        setVisible(false);
    });
}

HourglassLightMC::HourglassLightMC()
{
    addRule(END_FRAME, [this] {
        stop();
        setVisible(false);
    });
}

BgGuideMC::BgGuideMC()
{
    addRule(1, [this] {
        setVisible(false);
        // Last statement: the parent may have held the only reference, so `this` may be gone after it.
        removeFromParent();
    });
}

WillOWispMC::WillOWispMC()
{
    addRule(totalFrames(), [this] { stop(); });
}
