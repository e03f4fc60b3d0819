#include "game/phenomena/HostedPerformances.h"

#include "game/field/LocationArea.h"
#include "game/field/stages/Cemetary.h"
#include "game/field/stages/Hospital.h"
#include "game/field/stages/Mansion.h"
#include "game/field/stages/Mountain.h"
#include "game/field/stages/Paddy.h"
#include "game/field/stages/School.h"
#include "game/field/stages/Shrine.h"
#include "game/frame/Main.h"
#include "game/frame/SoundMaster.h"
#include "game/phenomena/Except_pop.h"
#include "game/popups/Bag_pop.h"
#include "game/scenes/LocationScene.h"
#include "platform/core/Error.h"

#include <string>

namespace {

void play(Except_pop& p, const char* se)
{
    if (SoundMaster* s = p.sound())
        s->playSE(se);
}

void stopSound(Except_pop& p, const char* se)
{
    if (SoundMaster* s = p.sound())
        s->stopSE(se);
}

/** The player's dim layer would veil the host the player waits on; it is back for the next performance. */
void showDim(Except_pop& p, bool on)
{
    if (plat::DisplayObject* bg = p.findChild("_bg"))
        bg->setVisible(on);
}

bool atLastFrame(const plat::MovieClip& c) { return c.currentFrame() == c.totalFrames(); }

int labelFrame(const plat::MovieClip& c, size_t index)
{
    const auto& labels = c.currentLabels();
    if (index >= labels.size())
        throw plat::DeveloperError("★ERROR:追加演出のクリップにラベルが" + std::to_string(index + 1) + "個ない");
    return labels[index].frame;
}

/** The owner's stage when it is of class T; otherwise the developer error naming the stage's word. */
template <class T> T& hostStage(Except_pop& p, const char* word)
{
    auto* scene = dynamic_cast<LocationScene*>(p.owner());
    T* stage = scene ? dynamic_cast<T*>(scene->myLocationMC) : nullptr;
    if (!stage)
        throw plat::DeveloperError(std::string("ステージが") + word + "じゃないのにコールされているバグだよ");
    return *stage;
}

/** 4: the open bag shows its eyes; its close button ends the performance. */
class BagEyes : public Performance {
public:
    std::string symbol(bool) const override { return ""; }
    void setUp(Except_pop& p) override
    {
        p.statsFlg = 41;
        Main* m = Main::getInstance();
        auto* bag = m ? dynamic_cast<Bag_pop*>(m->_bag_btn()) : nullptr;
        if (!bag || bag->startFlg != 1)
            throw plat::DeveloperError("bag_popがスタートしてないのにバッグに大量の目が選択されているぞ");
        m_bag = plat::WeakRef<Bag_pop>(bag);
        showDim(p, false);
        bag->_sp_start();
        p.setTakesTaps(false);
    }
    void step(Except_pop& p) override
    {
        Bag_pop* bag = m_bag.get();
        if (bag)
            bag->special_loop();
        if (!bag || bag->sp_startFlg == 0) {
            p.setTakesTaps(true);
            p.statsFlg = Except_pop::STATE_END;
        }
    }
    bool busy(int state) const override { return state != 41; }
    void dispose(Except_pop& p) override { showDim(p, true); }

private:
    plat::WeakRef<Bag_pop> m_bag;
};

/**
 * A stage-hosted phenomenon: the set-up gives the first state, takes the
 * player's taps away, checks the host and asks the stage for its clip; the
 * wait state is not busy. The follow-up is the subclass's.
 */
template <class Stage> class Hosted : public Performance {
public:
    Hosted(int waitState, const char* word) : m_wait(waitState), m_word(word) {}
    std::string symbol(bool) const override { return ""; }
    void setUp(Except_pop& p) override
    {
        p.statsFlg = m_wait;
        p.setTakesTaps(false);
        m_stage = &hostStage<Stage>(p, m_word);
        showDim(p, false);
        handOff(p);
    }
    void step(Except_pop& p) override
    {
        if (p.statsFlg == m_wait) {
            if (!m_stage || m_stage->callExceptResultFlg == 0)
                return;
            m_stage->callExceptResultFlg = 0;
            answered(p);
            return;
        }
        followUp(p);
    }
    bool busy(int state) const override { return state != m_wait; }
    void dispose(Except_pop& p) override
    {
        dropClip();
        showDim(p, true);
    }

protected:
    virtual void handOff(Except_pop&) { m_stage->toViewKaikiMcForTap(); }
    virtual void answered(Except_pop& p) = 0;
    virtual void followUp(Except_pop&) {}

    /** Any clip of the follow-up goes; the symbol is added at (-100, -100) and plays from frame 2. */
    plat::MovieClip& makeClip(Except_pop& p, const char* symbol)
    {
        dropClip();
        Main* m = Main::getInstance();
        plat::Ref<plat::DisplayObject> o = m->host().createSymbol(symbol);
        auto* clip = dynamic_cast<plat::MovieClip*>(o.get());
        if (!clip)
            throw plat::DeveloperError(std::string("★ERROR:怪奇現象のシンボル") + symbol + "がクリップではない");
        m_clip = plat::Ref<plat::MovieClip>(clip);
        m_clip->setName(symbol); // input scripts reach it by path ("root.Except_pop.Kaiki_99")
        m_clip->setPosition(-100, -100);
        p.addChild(m_clip);
        m_clip->gotoAndPlay(2);
        return *m_clip;
    }
    void dropClip()
    {
        if (!m_clip)
            return;
        m_clip->stop();
        m_clip->removeFromParent();
        m_clip = nullptr;
    }

    int m_wait;
    const char* m_word;
    Stage* m_stage = nullptr;
    plat::Ref<plat::MovieClip> m_clip;
};

/** 11: the black shadow over the paddies; touches still reach the stage below. */
class BlackShadow : public Hosted<Paddy> {
public:
    BlackShadow() : Hosted(81, "田んぼ") {}

protected:
    void answered(Except_pop& p) override
    {
        makeClip(p, "Kaiki_99");
        play(p, SoundMaster::SE_KAIKI_PADDY_BLACK_SHADOW);
        p.statsFlg = 82;
        followUp(p);
    }
    void followUp(Except_pop& p) override
    {
        if (p.statsFlg == 82 && atLastFrame(*m_clip)) {
            p.statsFlg = 83;
            play(p, SoundMaster::SE_KAIKI_PADDY_BLACK_SHADOW);
            p.remember();
        } else if (p.statsFlg == 83 && p.takeTap()) {
            p.statsFlg = Except_pop::STATE_END;
        }
    }
};

/** 12: the school's ghost; the stage runs it to its end and reports through viewGhostFlg. */
class SchoolGhost : public Hosted<School> {
public:
    static constexpr int GHOST_ENDED = 4;
    SchoolGhost() : Hosted(121, "学校") {}
    void step(Except_pop& p) override
    {
        if (p.statsFlg == m_wait && m_stage && m_stage->viewGhostFlg == GHOST_ENDED) {
            m_stage->viewGhostFlg = 0;
            m_ended = true;
            p.statsFlg = Except_pop::STATE_END;
        }
    }
    // The step that sees the end reports busy.
    bool busy(int state) const override { return state != m_wait || m_ended; }

protected:
    void answered(Except_pop&) override {}

private:
    bool m_ended = false;
};

/** 13: a baby's crying restarts at the tap; the end comes two seconds later. */
class CryingBaby : public Hosted<Hospital> {
public:
    static constexpr int WAIT = 2 * 24;
    CryingBaby() : Hosted(131, "診療所") {}

protected:
    void answered(Except_pop& p) override
    {
        baby_wait_cnt = 0;
        stopSound(p, SoundMaster::SE_KAIKI_HOSPITAL_CRYING_BABY);
        play(p, SoundMaster::SE_KAIKI_HOSPITAL_CRYING_BABY);
        p.statsFlg = 132;
    }
    void followUp(Except_pop& p) override
    {
        if (p.statsFlg == 132 && ++baby_wait_cnt > WAIT) {
            baby_wait_cnt = 0;
            p.statsFlg = Except_pop::STATE_END;
        }
    }

private:
    int baby_wait_cnt = 0;
};

/** 14: the scene's mask; its back button (1) or the light going off (14) ends it. */
class Mask : public Hosted<Mansion> {
public:
    Mask() : Hosted(141, "屋敷") {}

protected:
    void handOff(Except_pop& p) override { dynamic_cast<LocationScene*>(p.owner())->toViewHannya(); }
    void answered(Except_pop& p) override { p.statsFlg = Except_pop::STATE_END; }
};

/** 16: the roadside statue; taps count once its clip has reached frame 100. */
class Statue : public Hosted<Mountain> {
public:
    static constexpr int COUNTS_FROM = 100;
    Statue() : Hosted(161, "山道") {}

protected:
    void answered(Except_pop& p) override
    {
        plat::MovieClip& c = makeClip(p, "Kaiki_16");
        // The statue stays until the closing tap.
        if (int close = c.frameOfLabel("closeFrame"); close > 1)
            c.addFrameScript(close - 1, [&c] { c.stop(); });
        play(p, SoundMaster::SE_KAIKI_MOUNTAIN_ZIZOU);
        p.statsFlg = 162;
        followUp(p);
    }
    void followUp(Except_pop& p) override
    {
        plat::MovieClip& c = *m_clip;
        if (p.statsFlg == 162 && c.currentFrame() >= COUNTS_FROM) {
            p.remember();
            p.statsFlg = 163;
        } else if (p.statsFlg == 163 && p.takeTap()) {
            c.gotoAndPlay("closeFrame");
            stopSound(p, SoundMaster::SE_KAIKI_MOUNTAIN_ZIZOU);
            p.statsFlg = 164;
        } else if (p.statsFlg == 164 && atLastFrame(c)) {
            p.statsFlg = Except_pop::STATE_END;
        }
    }
};

/** 18: the red woman of the cemetery; from her clip on the player catches the touches. */
class RedWoman : public Hosted<Cemetary> {
public:
    RedWoman() : Hosted(181, "墓地") {}

protected:
    void answered(Except_pop& p) override
    {
        plat::MovieClip& c = makeClip(p, "Kaiki_18");
        // She waits on the frame before her second label for the closing tap.
        int hold = labelFrame(c, 1) - 1;
        c.addFrameScript(hold, [&c] { c.stop(); });
        p.setMouseEnabled(true);
        p.statsFlg = 182;
        followUp(p);
    }
    void followUp(Except_pop& p) override
    {
        plat::MovieClip& c = *m_clip;
        if (p.statsFlg == 182 && c.currentFrame() >= labelFrame(c, 0)) {
            play(p, SoundMaster::SE_KAIKI_SHRINE_LAUGHING_GIRL);
            p.statsFlg = 183;
        } else if (p.statsFlg == 183 && c.currentFrame() >= labelFrame(c, 1) - 1) {
            p.statsFlg = 184;
            p.remember();
        } else if (p.statsFlg == 184 && p.takeTap()) {
            c.gotoAndPlay("closeFrame");
            p.statsFlg = 185;
        } else if (p.statsFlg == 185 && atLastFrame(c)) {
            stopSound(p, SoundMaster::SE_KAIKI_SHRINE_LAUGHING_GIRL);
            p.statsFlg = Except_pop::STATE_END;
        }
    }
};

/** 19: the girl of the shrine laughs at her label and goes at a tap; her laugh is left to finish. */
class ShrineGirl : public Hosted<Shrine> {
public:
    static constexpr int HOLD_AT_END = 14;
    ShrineGirl() : Hosted(191, "神社") {}

protected:
    void answered(Except_pop& p) override
    {
        plat::MovieClip& c = makeClip(p, "Kaiki_19");
        c.addFrameScript(labelFrame(c, 0), [&c] { c.stop(); });
        c.addFrameScript(c.totalFrames(), [&c] { c.stop(); });
        p.setMouseEnabled(true);
        p.statsFlg = 195;
        followUp(p);
    }
    void followUp(Except_pop& p) override
    {
        plat::MovieClip& c = *m_clip;
        if (p.statsFlg == 195 && c.currentFrame() >= labelFrame(c, 0)) {
            p.remember();
            play(p, SoundMaster::SE_KAIKI_SHRINE_LAUGHING_GIRL);
            p.statsFlg = 196;
        } else if (p.statsFlg == 196 && p.takeTap()) {
            c.play();
            m_cnt = 0;
            p.statsFlg = 197;
        } else if (p.statsFlg == 197 && atLastFrame(c) && ++m_cnt > HOLD_AT_END) {
            m_cnt = 0;
            p.statsFlg = Except_pop::STATE_END;
        }
    }

private:
    int m_cnt = 0;
};

template <class T> PerformanceFactory make()
{
    return [] { return std::make_unique<T>(); };
}

} // namespace

void registerHostedPerformances()
{
    Except_pop::registerPerformance(4, make<BagEyes>());
    Except_pop::registerPerformance(11, make<BlackShadow>());
    Except_pop::registerPerformance(12, make<SchoolGhost>());
    Except_pop::registerPerformance(13, make<CryingBaby>());
    Except_pop::registerPerformance(14, make<Mask>());
    Except_pop::registerPerformance(16, make<Statue>());
    Except_pop::registerPerformance(18, make<RedWoman>());
    Except_pop::registerPerformance(19, make<ShrineGirl>());
}
