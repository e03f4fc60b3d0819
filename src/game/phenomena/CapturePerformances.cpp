// Phenomena 1 and 2: the owner scene frozen into a still picture for 15
// seconds, as a negative, or upside down (and one time in twenty also as a
// negative). Taps do nothing.
#include "game/frame/SoundMaster.h"
#include "game/frame/Utility.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/FullScreenPerformances.h"
#include "platform/render/Bitmap.h"

namespace {

constexpr int STATE_STILL = 21;

class CapturePerformance : public Performance {
public:
    std::string symbol(bool) const override { return ""; }

    void step(Except_pop& p) override
    {
        if (++frame_cnt > Except_pop::PLAY_FRAME)
            p.statsFlg = Except_pop::STATE_END;
    }

protected:
    void begin(Except_pop& p, const char* se)
    {
        frame_cnt = 0;
        p.pauseMusic();
        if (SoundMaster* s = p.sound())
            s->playSE(se);
        p.statsFlg = STATE_STILL;
    }

private:
    int frame_cnt = 0;
};

/** 1: every colour of the scene turned over. */
class NegativeCapture : public CapturePerformance {
public:
    void setUp(Except_pop& p) override
    {
        plat::Bitmap* bmp = p.makeCapture();
        bmp->setPosition(-100, -100);
        bmp->setColorTransform(Except_pop::negativeCT);
        begin(p, SoundMaster::SE_TO_PLAY_SIDESTORY);
    }
};

/** 2: the scene upside down, over the same area as 1. */
class TurnedCapture : public CapturePerformance {
public:
    void setUp(Except_pop& p) override
    {
        plat::Bitmap* bmp = p.makeCapture();
        bmp->setColorTransform(MyUtil::xGetRandom(1, 20) == 1 ? Except_pop::negativeCT : Except_pop::normalCT);
        bmp->setScaleX(-1);
        bmp->setScaleY(-1);
        bmp->setPosition(740, 1060);
        begin(p, SoundMaster::SE_REVERSE);
    }
};

} // namespace

void registerCapturePerformances()
{
    Except_pop::registerPerformance(1, [] { return std::make_unique<NegativeCapture>(); });
    Except_pop::registerPerformance(2, [] { return std::make_unique<TurnedCapture>(); });
}
