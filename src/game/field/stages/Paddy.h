#pragma once
// Location 1, the paddies: the scarecrow, the farm tools and the straw on the
// shared cycle, with the scarecrow's falling head `_head` and the phenomenon
// clip `kunekuneMC`.
#include "game/field/stages/CycleStage.h"

class Paddy : public CycleStage {
public:
    Paddy();
    plat::MovieClip* head() const { return _head; }

protected:
    void onDamageFrame(int slot, int frame) override;
    void onCooling(int slot) override;
    void onWaitEnd(int slot) override;
    void afterInit() override;

private:
    static constexpr int HEAD_SLOT = 1;
    static constexpr int HEAD_FRAME = 2;
    plat::MovieClip* _head;
};
