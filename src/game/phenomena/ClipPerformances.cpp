// The phenomena that play a clip of the art and wait for taps: 3, 5, 6, 7, 9,
// 10, 15, 17 and 20. A tap is the player's pointer-poll tap; "remember" starts
// the wait for the next one.
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/FullScreenPerformances.h"

#include <string>

namespace {

bool atLastFrame(const plat::MovieClip& c) { return c.currentFrame() == c.totalFrames(); }

void play(Except_pop& p, const char* se)
{
    if (SoundMaster* s = p.sound())
        s->playSE(se);
}

/**
 * The clip plays to its last frame (each frame may do something), then one tap
 * ends the performance: 3, 7, 10 and 15.
 */
class PlayThenTap : public Performance {
public:
    PlayThenTap(int number, int playing, const char* se) : m_number(number), m_playing(playing), m_se(se) {}
    std::string symbol(bool) const override { return "Kaiki_" + std::to_string(m_number); }
    void setUp(Except_pop& p) override
    {
        if (m_se)
            play(p, m_se);
        p.statsFlg = m_playing;
    }
    void step(Except_pop& p) override
    {
        plat::MovieClip& c = *p.kaikiMC();
        if (p.statsFlg == m_playing) {
            onFrame(p, c);
            if (atLastFrame(c)) {
                p.remember();
                p.statsFlg = m_playing + 1;
            }
        } else if (p.statsFlg == m_playing + 1 && p.takeTap()) {
            onTap(c);
            p.statsFlg = Except_pop::STATE_END;
        }
    }

protected:
    virtual void onFrame(Except_pop&, plat::MovieClip&) {}
    virtual void onTap(plat::MovieClip&) {}

private:
    int m_number, m_playing;
    const char* m_se;
};

/** 3: a camera's shutter on every labelled frame of the clip. */
class Shutter : public PlayThenTap {
public:
    Shutter() : PlayThenTap(3, 11, nullptr) {}

protected:
    void onFrame(Except_pop& p, plat::MovieClip& c) override
    {
        for (const auto& label : c.currentLabels())
            if (label.frame == c.currentFrame())
                play(p, SoundMaster::SE_SCREEN_SHOT);
    }
};

/** 10: a sutra from the well; the mask in it stops at the tap. */
class Sutra : public PlayThenTap {
public:
    Sutra() : PlayThenTap(10, 101, SoundMaster::SE_KAIKI_MOKUGYO) {}

protected:
    void onTap(plat::MovieClip& c) override
    {
        if (auto* hannya = c.findChild<plat::MovieClip>("hannya"))
            hannya->stop();
    }
};

/**
 * 5: a picture diary, one page a tap. Once its last page shows, the next tap
 * ends it, so the player always has a way out.
 */
class PictureDiary : public Performance {
public:
    std::string symbol(bool) const override { return "Kaiki_5"; }
    void setUp(Except_pop& p) override
    {
        p.kaikiMC()->gotoAndStop(2);
        p.remember();
        p.statsFlg = 31;
    }
    void step(Except_pop& p) override
    {
        plat::MovieClip& c = *p.kaikiMC();
        if (!p.takeTap())
            return;
        if (atLastFrame(c))
            p.statsFlg = Except_pop::STATE_END;
        else
            c.gotoAndStop(c.currentFrame() + 1);
    }
};

/** 6: a notice that must be acknowledged; its button counts from frame 10 on. */
class Notice : public Performance {
public:
    std::string symbol(bool iOS) const override { return iOS ? "Kaiki_6_2" : "Kaiki_6_1"; }
    void setUp(Except_pop& p) override
    {
        m_button = p.kaikiMC()->child("_dialog._in");
        if (MyClickManager* t = p.taps())
            // Captures `this` and the player: dispose unregisters it before either goes.
            t->addEventListener(m_button, [this, &p](MyEvent&) {
                if (p.statsFlg != 52)
                    return;
                play(p, SoundMaster::SE_PUT_GLASS);
                tapDialogFlg = 1;
            });
        play(p, SoundMaster::SE_CAUTION);
        p.statsFlg = 51;
    }
    void step(Except_pop& p) override
    {
        plat::MovieClip& c = *p.kaikiMC();
        switch (p.statsFlg) {
        case 51:
            if (c.currentFrame() >= 10)
                p.statsFlg = 52;
            break;
        case 52:
            if (tapDialogFlg == 1) {
                tapDialogFlg = 0;
                c.gotoAndPlay(11);
                p.statsFlg = 53;
            }
            break;
        case 53:
            if (atLastFrame(c)) {
                c.stop();
                p.statsFlg = Except_pop::STATE_END;
            }
            break;
        }
    }
    void dispose(Except_pop& p) override
    {
        if (MyClickManager* t = p.taps())
            t->removeEventListener(m_button);
    }

private:
    plat::DisplayObject* m_button = nullptr;
    int tapDialogFlg = 0;
};

/** 9: something gathers in the light; it waits four seconds before a touch counts. */
class Swarm : public Performance {
public:
    std::string symbol(bool) const override { return "Kaiki_9"; }
    void setUp(Except_pop& p) override
    {
        p.kaikiMC()->gotoAndStop(1);
        play(p, SoundMaster::SE_KAIKI_BUG_SOUND);
        frame_cnt = 0;
        p.statsFlg = 221;
    }
    void step(Except_pop& p) override
    {
        plat::MovieClip& c = *p.kaikiMC();
        switch (p.statsFlg) {
        case 221:
            if (++frame_cnt > 4 * 24) {
                p.remember();
                p.statsFlg = 222;
            }
            break;
        case 222:
            if (p.takeTap()) {
                c.gotoAndPlay(1);
                frame_cnt = 0;
                p.statsFlg = 223;
            }
            break;
        case 223:
            if (atLastFrame(c) && ++frame_cnt > 14) {
                frame_cnt = 0;
                if (SoundMaster* s = p.sound())
                    s->stopSE(SoundMaster::SE_KAIKI_BUG_SOUND);
                p.statsFlg = Except_pop::STATE_END;
            }
            break;
        }
    }

private:
    int frame_cnt = 0;
};

/** 17: the blade hangs still until a tap lets it fall; another tap after it ends. */
class FallingBlade : public Performance {
public:
    std::string symbol(bool) const override { return "Kaiki_17"; }
    void setUp(Except_pop& p) override
    {
        p.kaikiMC()->gotoAndStop(1);
        p.statsFlg = 171;
    }
    void step(Except_pop& p) override
    {
        plat::MovieClip& c = *p.kaikiMC();
        switch (p.statsFlg) {
        case 171:
            p.remember();
            p.statsFlg = 172;
            break;
        case 172:
            if (p.takeTap()) {
                c.gotoAndPlay(1);
                play(p, SoundMaster::SE_KAIKI_EXCUTION_GUILLOTINE);
                p.statsFlg = 173;
            }
            break;
        case 173:
            if (atLastFrame(c)) {
                p.remember();
                p.statsFlg = 174;
            }
            break;
        case 174:
            if (p.takeTap())
                p.statsFlg = Except_pop::STATE_END;
            break;
        }
    }
};

/** 20: a voice from behind, in two pauses that each wait for a tap, then its close. */
class DontLookBack : public Performance {
public:
    std::string symbol(bool) const override { return "Kaiki_20"; }
    void setUp(Except_pop& p) override
    {
        const auto& labels = p.kaikiMC()->currentLabels();
        m_first = labels.size() > 0 ? labels[0].frame : 0;
        m_second = labels.size() > 1 ? labels[1].frame : 0;
        p.statsFlg = 201;
    }
    void step(Except_pop& p) override
    {
        plat::MovieClip& c = *p.kaikiMC();
        switch (p.statsFlg) {
        case 201:
            if (c.currentFrame() >= m_first) {
                p.remember();
                p.statsFlg = 202;
            }
            break;
        case 202:
            if (p.takeTap()) {
                c.play();
                p.statsFlg = 203;
            }
            break;
        case 203:
            if (c.currentFrame() >= m_second - 1) {
                p.remember();
                p.statsFlg = 204;
            }
            break;
        case 204:
            if (p.takeTap()) {
                c.gotoAndPlay("closeFrame");
                p.statsFlg = 205;
            }
            break;
        case 205:
            if (atLastFrame(c))
                p.statsFlg = Except_pop::STATE_END;
            break;
        }
    }

private:
    int m_first = 0, m_second = 0;
};

template <class T> PerformanceFactory make()
{
    return [] { return std::make_unique<T>(); };
}

} // namespace

void registerFullScreenPerformances()
{
    registerCapturePerformances();
    Except_pop::registerPerformance(3, make<Shutter>());
    Except_pop::registerPerformance(5, make<PictureDiary>());
    Except_pop::registerPerformance(6, make<Notice>());
    Except_pop::registerPerformance(7, [] { return std::make_unique<PlayThenTap>(7, 61, SoundMaster::SE_KAIKI_BLOOD); });
    registerIncomingCall();
    Except_pop::registerPerformance(9, make<Swarm>());
    Except_pop::registerPerformance(10, make<Sutra>());
    Except_pop::registerPerformance(15, [] { return std::make_unique<PlayThenTap>(15, 151, nullptr); });
    Except_pop::registerPerformance(17, make<FallingBlade>());
    Except_pop::registerPerformance(20, make<DontLookBack>());
}
