#pragma once
// The maker's own full-screen ad (Zengamen) and app wall (Appjisha).
//
// Stand-ins until those views are built: each is "shown" from _start to its
// closing and draws nothing; closing reports to the callback the application
// object gives (so the ad frames show again), as the real views do.
#include "platform/core/Ref.h"
#include "platform/display/DisplayObject.h"

#include <functional>
#include <string>
#include <vector>

class JishaView {
public:
    using Closed = std::function<void(int flag)>;
    explicit JishaView(Closed onClosed) : m_onClosed(std::move(onClosed)) {}

    void _start() { m_shown = true; }
    /** Closes it when shown and reports the closing. */
    void call_stop(int flag)
    {
        if (!m_shown)
            return;
        m_shown = false;
        if (m_onClosed)
            m_onClosed(flag);
    }
    bool isShown() const { return m_shown; }

    /** Opacity of the dimming layer (the full-screen ad). */
    void set_alpha(double a) { m_alpha = a; }
    double alpha() const { return m_alpha; }
    /** The pictures that frame the app wall: background, close button, title. */
    std::vector<plat::Ref<plat::DisplayObject>> pictures;

private:
    Closed m_onClosed;
    bool m_shown = false;
    double m_alpha = 0;
};
