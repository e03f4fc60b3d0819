/*
 * Runs a drag-and-drop step in which each of three icons is pulled upward until it crosses a line,
 * then shrinks away in a tween. _start puts the icons back at their home places and registers the
 * touch handlers; play_loop then does the work once a frame. Moves reach onMove from the tap layer
 * and from followHeld, which polls the stage pointer. Finished tweens raise tween_cnt, and when it
 * reaches m_kinds the pop-up closes itself.
 */
#include "game/popups/Qualified_pop.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/scenes/SozaiMC.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"
#include "platform/host/Application.h"
#include "platform/tween/TweenStep.h"

#include <string>

Qualified_pop::Qualified_pop() : midashiMC(child<plat::MovieClip>("midashiMC"))
{
    double half = main ? main->pro->displayDifferHeight / 2 : 0;
    for (int i = 1; i <= ICONS; ++i) {
        SozaiMC* s = child<SozaiMC>("sozaiMC" + std::to_string(i));
        m_icons[static_cast<size_t>(i)] = s;
        // The home is recorded after this shift, so every reopening lands on the adjusted place:
        // with 100 units of extra height, each icon rests 50 lower.
        s->setY(s->y() + half);
        m_home[static_cast<size_t>(i)] = {s->x(), s->y()};
    }
    midashiMC->stop();
    midashiMC->addFrameScript(midashiMC->totalFrames(), [m = midashiMC] { m->stop(); });
}

void Qualified_pop::_start()
{
    to_start();
    MyClickManager& taps = *main->myClickManager;
    const OrderData* order = main->pro->getOrder(savedata->orderNo());
    // An order of one or two kinds leaves empty icons that never fly, so the
    // hand-over closes after as many flights as the order has kinds.
    m_kinds = order ? order->getShuruiNum() : 0;
    tween_cnt = 0;
    m_held = 0;
    for (int i = 1; i <= ICONS; ++i) {
        auto k = static_cast<size_t>(i);
        SozaiMC* s = m_icons[k];
        // The handler captures this; removeListeners drops it at every close and at _remove.
        taps.addEventListenerMove(s, [this, s, i](MyEvent& e) {
            onMove(i, s->localToGlobal({e.localX, e.localY}));
        });
        taps.addEventListenerDownUp(s, [this, s, i](MyEvent& e) { onPress(i, s->localToGlobal({e.localX, e.localY})); },
                                    [](MyEvent&) {});
        taps.setDownMeido(s, 0);
        taps.setKey(s, i);
        s->setMouseChildren(false);
        m_delivered[k] = false;
        s->setPosition(m_home[k].x, m_home[k].y);
        s->setVisible(true);
        s->setAlpha(1);
        s->setScale(1.5);
        s->setDataIndex(order ? order->getSozaiIndex(i) : 0);
    }
    midashiMC->gotoAndPlay(2);
}

void Qualified_pop::onMove(int slot, plat::Point stagePoint)
{
    auto k = static_cast<size_t>(slot);
    if (startFlg != 1 || m_delivered[k])
        return;
    SozaiMC* s = m_icons[k];
    // Both callers pass stage coordinates, while setPosition and the delivery line work in the
    // parent's.
    plat::Point p = s->parent() ? s->parent()->globalToLocal(stagePoint) : stagePoint;
    s->setPosition(p.x, p.y);
    moveFlg = 1;
}

void Qualified_pop::onPress(int slot, plat::Point stagePoint)
{
    if (startFlg != 1 || m_delivered[static_cast<size_t>(slot)])
        return;
    m_held = slot;
    // Remembering the press point keeps a motionless press from moving the icon: followHeld acts
    // only once the pointer differs from it.
    m_heldPointer = stagePoint;
}

void Qualified_pop::followHeld()
{
    if (m_held == 0)
        return;
    plat::Stage& stage = main->host().stage;
    plat::Point pointer{stage.mouseX(), stage.mouseY()};
    // The last position counts also when the finger was lifted since the last frame.
    if (pointer.x != m_heldPointer.x || pointer.y != m_heldPointer.y) {
        m_heldPointer = pointer;
        onMove(m_held, pointer);
    }
    if (!stage.input().pressed())
        m_held = 0;
}

void Qualified_pop::play_loop()
{
    if (startFlg != 1)
        return;
    Base_pop::play_loop();
    // Runs before the line check, so a flick past the line is delivered in the same frame.
    followHeld();
    if (moveFlg == 1) {
        for (int i = 1; i <= ICONS; ++i)
            if (!m_delivered[static_cast<size_t>(i)] && m_icons[static_cast<size_t>(i)]->y() < DELIVERY_LINE_Y)
                deliver(i);
    }
    // Counts landed flights, not deliveries, so the last icon finishes its fall before closing.
    // With two kinds, the second landing makes tween_cnt 2 and the next step closes.
    if (tween_cnt >= m_kinds)
        _stop();
}

void Qualified_pop::deliver(int slot)
{
    auto k = static_cast<size_t>(slot);
    SozaiMC* s = m_icons[k];
    main->soundMaster->playSE("fall");
    main->myClickManager->removeEventListener(s);
    // Set before the flight starts: the icon is still above the line for the coming frames, and
    // without the flag play_loop would deliver it again each time. It also makes onMove and
    // onPress ignore the falling icon.
    m_delivered[k] = true;
    if (m_held == slot)
        m_held = 0;
    s->setVisible(true);
    plat::TweenProps from{.scaleX = 1, .scaleY = 1, .alpha = 1};
    plat::TweenProps to{.x = 320, .y = 650, .scaleX = 0.1, .scaleY = 0.1, .alpha = 0.3};
    m_flights[k] = main->host().tweens.play(plat::Tween::fromTo(s, from, to, 0.6), this);
    m_flights[k].onComplete([this, s] {
        s->setVisible(false);
        ++tween_cnt;
    });
}

void Qualified_pop::removeListeners()
{
    m_held = 0;
    if (!main)
        return;
    for (int i = 1; i <= ICONS; ++i)
        main->myClickManager->removeEventListener(m_icons[static_cast<size_t>(i)]);
}

void Qualified_pop::stopFlights()
{
    for (plat::TweenHandle& f : m_flights) {
        if (f.valid())
            f.kill();
        f = {};
    }
}

void Qualified_pop::_stop()
{
    removeListeners();
    to_stop();
}

void Qualified_pop::_remove()
{
    midashiMC->stop();
    removeListeners();
    // The completion callbacks hold raw pointers to this pop-up and its icon, so running flights
    // are killed before the base class removes the pop-up.
    stopFlights();
    Base_pop::_remove();
}
