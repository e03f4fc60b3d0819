/*
 * Drops a separate head clip when slot 1's damage reaches frame 2, on top of the shared cycle. The
 * hooks keep that clip in step: it falls once, is hidden while the slot cools, and is rewound at
 * the wait's end.
 */
#include "game/field/stages/Paddy.h"


Paddy::Paddy() : CycleStage(StageTable::forLocation(1)), _head(child<plat::MovieClip>("_head"))
{
    toEnabledMC(_head);
    _head->gotoAndStop(1);
    _head->setVisible(false);
    // The fallen head rests on its last frame.
    _head->addFrameScript(_head->totalFrames(), [h = _head] { h->stop(); });
    toEnabledMC(child("nouguBreakMC"));
    toEnabledMC(child("strawBreakMC"));
}

void Paddy::onDamageFrame(int slot, int frame)
{
    if (slot != HEAD_SLOT)
        return;
    if (frame != HEAD_FRAME) {
        _head->setVisible(false);
        return;
    }
    _head->setVisible(true);
    // Frame 1 means the head has not fallen yet, so a repeated call at damage frame 2 does not
    // start the fall again.
    if (damageOf(slot)->currentFrame() >= HEAD_FRAME && _head->currentFrame() == 1) {
        _head->play();
        damageOf(slot)->gotoAndStop(HEAD_FRAME);
    }
}

void Paddy::onCooling(int slot)
{
    if (slot == HEAD_SLOT)
        _head->setVisible(false);
}

void Paddy::onWaitEnd(int slot)
{
    if (slot != HEAD_SLOT)
        return;
    _head->gotoAndStop(1);
    _head->setVisible(false);
}

void Paddy::afterInit()
{
    // Entering with the head already down: it lies there without falling again.
    if (damageOf(HEAD_SLOT)->currentFrame() == HEAD_FRAME) {
        _head->setVisible(true);
        _head->gotoAndStop(_head->totalFrames());
    }
}
