#include "game/services/notify/Push_pop.h"

#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "platform/tween/TweenStep.h"

namespace {
constexpr double kSeconds = 0.3;
constexpr double kSmall = 0.1;
} // namespace

Push_pop::Push_pop()
{
    m_in = child<plat::MovieClip>("_in");
    m_okBtn = child<plat::DisplayObject>("_in.ok_btn");
    setVisible(false);
}

Push_pop::~Push_pop() { finishTween(); }

void Push_pop::_start(std::function<void()> onClose)
{
    startFlg = 1;
    setPosition(0, 0);
    setVisible(true);
    m_onClose = std::move(onClose);
    addEvents();
    // A close still animating is cut short without its completion: the new
    // opening neither hides the pop-up nor runs the new callback at once.
    finishTween();
    Main* m = Main::getInstance();
    if (!m)
        return;
    m_tween = m->host().tweens.play(
        plat::Tween::fromTo(m_in, plat::TweenProps::scale(kSmall), plat::TweenProps::scale(1), kSeconds), this);
}

void Push_pop::addEvents()
{
    if (Main* m = Main::getInstance())
        m->myClickManager->addEventListener(m_okBtn, [this](MyEvent&) { onOk(); });
}

void Push_pop::removeEvents()
{
    if (Main* m = Main::getInstance())
        m->myClickManager->removeEventListener(m_okBtn);
}

void Push_pop::onOk()
{
    if (m_tween.isPlaying())
        return; // still opening
    removeEvents();
    Main* m = Main::getInstance();
    if (!m)
        return;
    m->soundMaster->playSE(SoundMaster::SE_CLICK);
    m_tween = m->host().tweens.play(plat::Tween::to(m_in, plat::TweenProps::scale(kSmall), kSeconds), this);
    // The tween is owned by this clip, so the completion never runs after it is gone.
    m_tween.onComplete([this] { onClosed(); });
}

void Push_pop::onClosed()
{
    setVisible(false);
    setX(3000);
    m_tween = {};
    startFlg = 0;
    auto f = std::move(m_onClose);
    m_onClose = nullptr;
    if (f)
        f();
}

void Push_pop::finishTween()
{
    if (!m_tween.valid())
        return;
    m_tween.seek(m_tween.duration());
    m_tween.kill();
    m_tween = {};
}

void Push_pop::_remove()
{
    removeEvents();
    finishTween();
    m_onClose = nullptr;
}
