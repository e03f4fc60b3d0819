#pragma once
// The pre-permission pop-up the title shows on iOS before the system asks
// for notification permission: its dialog `_in` scales in, waits for `ok_btn`,
// scales out, and then the close callback runs once. A plain clip placed in
// the title's art as `_push_pop`, not a Base_pop.
#include "platform/display/MovieClip.h"
#include "platform/tween/TweenManager.h"

#include <functional>

class Push_pop : public plat::MovieClip {
public:
    Push_pop();
    ~Push_pop() override;

    /** 1 from _start until the closing animation has ended. */
    int startFlg = 0;

    /** Opens; onClose runs once when the pop-up has closed after OK. */
    void _start(std::function<void()> onClose);
    void addEvents();
    void removeEvents();
    /** Drops the button, the callback and a running animation (the title is leaving). */
    void _remove();

private:
    void onOk();
    void onClosed();
    /** Shows a running animation's end state and ends it without its completion. */
    void finishTween();

    plat::MovieClip* m_in = nullptr; // editor-placed, owned by this clip's display list
    plat::DisplayObject* m_okBtn = nullptr;
    std::function<void()> m_onClose;
    plat::TweenHandle m_tween;
};
