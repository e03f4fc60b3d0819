#pragma once
// The desktop's picture of a web view: while the view is attached, a framed
// rectangle over its viewport with the page title in a bar along the top (the
// address while there is no title). The host adds one per web view on top of
// everything, untransformed, so its local space is stage space. It checks the
// view every frame and marks the display changed when the picture would
// differ. It never takes pointer input: taps inside views are routed by
// WebView::routeTap before the stage sees them.
#include "platform/device/WebView.h"
#include "platform/display/DisplayObject.h"

namespace plat {

class WebViewDisplay final : public DisplayObject {
public:
    static Ref<WebViewDisplay> create(const Ref<WebView>& view);

    WebView* view() const { return m_view.get(); }
    /** What the title bar shows now (empty while detached). */
    std::string caption() const;

    Rect contentBounds() const override;
    bool hitContent(Point, bool) const override { return false; }
    void paintContent(cairo_t* cr) const override;

private:
    explicit WebViewDisplay(const Ref<WebView>& view);
    void refresh();

    WeakRef<WebView> m_view;
    std::string m_shown; // what was last drawn, to notice changes
};

} // namespace plat
