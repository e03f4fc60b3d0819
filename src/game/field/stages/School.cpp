/*
 * Runs a ghost through viewGhostFlg beside the shared object cycle. Showing it sets 1, afterCycles
 * moves to 2 once the clip reaches its answer frame, a tap moves to 3, and the last frame ends in
 * 4 with the clip hidden.
 */
#include "game/field/stages/School.h"

#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"

School::School() : CycleStage(StageTable::forLocation(2))
{
    if (kaikiMC) {
        kaikiMC->gotoAndStop(1);
        kaikiMC->setVisible(false);
    }
}

void School::toViewKaikiMcForTap()
{
    if (!kaikiMC)
        return;
    CycleStage::toViewKaikiMcForTap();
    // Only the figure takes the tap, with the common press brightness.
    MyClickManager& taps = *main->myClickManager;
    taps.removeEventListener(kaikiMC);
    kaikiMC->setMouseChildren(true);
    if (auto* figure = kaikiMC->findChild("_in"))
        taps.addEventListener(figure, [this](MyEvent& e) { _tapKaikiMC(e); });
    viewGhostFlg = 1;
    playSE(SoundMaster::SE_KAIKI_SCHOOL_WRITING_ON_BLACKBOARD);
}

void School::_tapKaikiMC(MyEvent&)
{
    // Taps count in state 2 alone, so one during the writing is ignored and a second cannot
    // restart the leaving.
    if (viewGhostFlg != 2 || !kaikiMC)
        return;
    kaikiMC->gotoAndPlay("closeFrame");
    viewGhostFlg = 3;
    playSE(SoundMaster::SE_KAIKI_SCHOOL_LAUGHING_BOY);
}

int School::answerFrame() const
{
    const auto& labels = kaikiMC->currentLabels();
    // Index 1 is the second label; a clip with fewer than two labels answers from its last frame.
    return labels.size() >= 2 ? labels[1].frame : kaikiMC->totalFrames();
}

void School::afterCycles()
{
    if (!kaikiMC)
        return;
    if (viewGhostFlg == 1 && kaikiMC->currentFrame() >= answerFrame()) {
        viewGhostFlg = 2;
        stopSE(SoundMaster::SE_KAIKI_SCHOOL_WRITING_ON_BLACKBOARD);
    }
    if (viewGhostFlg == 3 && kaikiMC->currentFrame() >= kaikiMC->totalFrames()) {
        viewGhostFlg = 4;
        kaikiMC->setVisible(false);
    }
}
