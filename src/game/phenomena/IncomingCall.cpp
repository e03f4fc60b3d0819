// Phenomenon 8: a call from no number. On iOS either button of the call
// screen ends it; elsewhere a button must be slid all the way across onto the
// other's place, and letting go earlier puts both back.
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/FullScreenPerformances.h"
#include "platform/core/Error.h"
#include "platform/display/Event.h"

#include <algorithm>

namespace {

constexpr int STATE_TAP_CALL = 21201;
constexpr int STATE_SLIDE_CALL = 21101;
// sdFlg holds one of these at a time, so the two buttons never count as held together.
constexpr int NONE_HELD = 0, DENY_HELD = 1, RECEIVE_HELD = 2;

// The button handlers do no more than write sdFlg; step reads it once a frame and does the moving
// and the ending. The home positions taken in setUp are both the range of the slide and the places
// the buttons return to.
class IncomingCall : public Performance {
public:
    std::string symbol(bool iOS) const override { return iOS ? "Kaiki_8_2" : "Kaiki_8_1"; }

    void setUp(Except_pop& p) override
    {
        plat::MovieClip& c = *p.kaikiMC();
        m_deny = c.child<plat::Container>("deny_btn");
        m_receive = c.child<plat::Container>("receive_btn");
        if (SoundMaster* s = p.sound())
            s->playSE(SoundMaster::SE_KAIKI_PHONE_CALLING);
        MyClickManager* t = p.taps();
        // The handlers capture `this`: dispose unregisters every one of them before the performance goes.
        if (p.iOS()) {
            // A tap leaves its mark here and step turns either mark into the end state on its next
            // run.
            if (t) {
                t->addEventListener(m_deny, [this](MyEvent&) { sdFlg = DENY_HELD; });
                t->addEventListener(m_receive, [this](MyEvent&) { sdFlg = RECEIVE_HELD; });
            }
            p.statsFlg = STATE_TAP_CALL;
            return;
        }
        // Presses are taken on the _in part, while the outer container is what moves and reports
        // the roll-out. On iOS these two pointers stay null, which dispose checks for.
        m_denyIn = m_deny->child("_in");
        m_receiveIn = m_receive->child("_in");
        if (t) {
            t->addEventListenerDownUp(m_denyIn, [this](MyEvent&) { sdFlg = DENY_HELD; }, [this](MyEvent&) { sdFlg = NONE_HELD; });
            t->addEventListenerDownUp(m_receiveIn, [this](MyEvent&) { sdFlg = RECEIVE_HELD; }, [this](MyEvent&) { sdFlg = NONE_HELD; });
            t->setDownMeido(m_denyIn, 0.3);
            t->setDownMeido(m_receiveIn, 0.3);
        }
        // Leaving the button counts as letting go. The ids are kept because dispose needs them to
        // remove these listeners from the buttons.
        m_denyOut = m_deny->addEventListener(plat::EventType::ROLL_OUT, [this](plat::Event&) { sdFlg = NONE_HELD; });
        m_receiveOut = m_receive->addEventListener(plat::EventType::ROLL_OUT, [this](plat::Event&) { sdFlg = NONE_HELD; });
        den_def_x = m_deny->x();
        rec_def_x = m_receive->x();
        // std::clamp in step needs a lower bound that does not exceed the upper one. Equal places
        // are refused too: with both at 200, x would be 200 and the first held frame would already
        // end the call.
        if (den_def_x <= rec_def_x)
            throw plat::DeveloperError("★ERROR:Kaiki_8_1のdeny_btnはreceive_btnより右に置くこと");
        p.statsFlg = STATE_SLIDE_CALL;
    }

    void step(Except_pop& p) override
    {
        if (p.statsFlg == STATE_TAP_CALL) {
            if (sdFlg == DENY_HELD || sdFlg == RECEIVE_HELD) {
                sdFlg = NONE_HELD;
                p.statsFlg = Except_pop::STATE_END;
            }
            return;
        }
        // Taps and brightness are set when the hold changes, not on each frame.
        if (sdFlg != memento_sdFlg) {
            memento_sdFlg = sdFlg;
            applyHeld(p);
        }
        plat::MovieClip& c = *p.kaikiMC();
        // The pointer is brought into the clip's coordinates and kept between the two homes. With
        // the clip at -100, receive at 100 and deny at 300, a pointer at 150 gives 250, and one at
        // 500 gives 600, cut to 300.
        double x = std::clamp(p.pointerX() - c.x(), rec_def_x, den_def_x);
        switch (sdFlg) {
        case DENY_HELD:
            m_deny->setX(x);
            // The clamp stops x at rec_def_x, so this is met once the pointer is level with
            // receive's home or further left.
            if (x <= rec_def_x) {
                sdFlg = NONE_HELD;
                p.statsFlg = Except_pop::STATE_END;
            }
            break;
        case RECEIVE_HELD:
            m_receive->setX(x);
            if (x >= den_def_x) {
                sdFlg = NONE_HELD;
                p.statsFlg = Except_pop::STATE_END;
            }
            break;
        // With nothing held both jump home in one frame, so a slide broken off halfway starts
        // again from the beginning.
        default:
            m_receive->setX(rec_def_x);
            m_deny->setX(den_def_x);
            break;
        }
    }

    void dispose(Except_pop& p) override
    {
        if (MyClickManager* t = p.taps()) {
            t->removeEventListener(m_deny);
            t->removeEventListener(m_receive);
            if (m_denyIn)
                t->removeEventListener(m_denyIn);
            if (m_receiveIn)
                t->removeEventListener(m_receiveIn);
        }
        if (m_denyOut)
            m_deny->removeEventListener(m_denyOut);
        if (m_receiveOut)
            m_receive->removeEventListener(m_receiveOut);
    }

    int heldMark() const { return sdFlg; }

private:
    /** The held button alone takes taps and shows lighter; the other shows darker. */
    void applyHeld(Except_pop& p)
    {
        plat::MovieClip& c = *p.kaikiMC();
        MyClickManager* t = p.taps();
        auto takes = [](plat::Container* b, bool on) {
            b->setMouseEnabled(on);
            b->setMouseChildren(on);
        };
        auto meido = [t](plat::DisplayObject* o, double v) {
            if (t)
                t->setDefaultMeido(o, v);
        };
        switch (sdFlg) {
        case DENY_HELD:
            c.setChildIndex(m_receive, c.getChildIndex(m_deny));
            takes(m_deny, true);
            takes(m_receive, false);
            meido(m_denyIn, 0.3);
            meido(m_receiveIn, -0.3);
            break;
        case RECEIVE_HELD:
            c.setChildIndex(m_deny, c.getChildIndex(m_receive));
            takes(m_receive, true);
            takes(m_deny, false);
            meido(m_receiveIn, 0.3);
            meido(m_denyIn, -0.3);
            break;
        // Letting go must switch both buttons on again, or the one turned off by the last hold
        // would stay dead.
        default:
            takes(m_deny, true);
            takes(m_receive, true);
            meido(m_denyIn, 0);
            meido(m_receiveIn, 0);
            break;
        }
    }

    plat::Container* m_deny = nullptr;
    plat::Container* m_receive = nullptr;
    plat::DisplayObject* m_denyIn = nullptr;
    plat::DisplayObject* m_receiveIn = nullptr;
    plat::ListenerId m_denyOut = 0, m_receiveOut = 0;
    int sdFlg = NONE_HELD, memento_sdFlg = NONE_HELD;
    double den_def_x = 0, rec_def_x = 0;
};

} // namespace

void registerIncomingCall()
{
    // The factory makes a new object each time, so hold marks and home positions do not carry over
    // from an earlier call.
    Except_pop::registerPerformance(8, [] { return std::make_unique<IncomingCall>(); });
}
