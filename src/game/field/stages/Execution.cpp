/*
 * Ties the flower's bloom to the seed's damage frames through the shared cycle's hooks, hiding it
 * while the seed cools.
 */
#include "game/field/stages/Execution.h"

Execution::Execution() : CycleStage(StageTable::forLocation(7)), _flower(child<plat::MovieClip>("_flower"))
{
    toEnabledMC(_flower);
    _flower->gotoAndStop(1);
    _flower->setVisible(false);
    // The bloom plays once and stays open.
    _flower->addFrameScript(_flower->totalFrames(), [f = _flower] { f->stop(); });
}

void Execution::onDamageFrame(int slot, int)
{
    if (slot != SEED)
        return;
    // The frame 1 test keeps later hits from restarting the bloom; the rewind in onWaitEnd makes
    // it possible again for the next seed.
    if (damageOf(SEED)->currentFrame() >= BLOOM_FRAME && _flower->currentFrame() == 1) {
        _flower->play();
        _flower->setVisible(true);
        _flower->setAlpha(1);
        damageOf(SEED)->gotoAndStop(BLOOM_FRAME);
    }
}

void Execution::onCooling(int slot)
{
    if (slot == SEED)
        _flower->setVisible(false);
}

void Execution::onWaitEnd(int slot)
{
    if (slot != SEED)
        return;
    _flower->gotoAndStop(1);
    _flower->setVisible(false);
}
