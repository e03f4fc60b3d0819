#include "platform/device/WebViewDisplay.h"

#include "platform/display/Event.h"

#include <algorithm>
#include <cairo.h>

namespace plat {

Ref<WebViewDisplay> WebViewDisplay::create(const Ref<WebView>& view) { return adopt(new WebViewDisplay(view)); }

WebViewDisplay::WebViewDisplay(const Ref<WebView>& view) : m_view(view)
{
    // A listener on this object itself: it goes with the object.
    addEventListener(EventType::ENTER_FRAME, [this](Event&) { refresh(); });
}

std::string WebViewDisplay::caption() const
{
    WebView* v = m_view.get();
    if (!v || !v->attached()) return {};
    std::string t = v->title();
    return t.empty() ? v->location() : t;
}

void WebViewDisplay::refresh()
{
    WebView* v = m_view.get();
    std::string now;
    if (v && v->attached()) {
        const Rect& r = v->viewport();
        now = caption() + '\n' + std::to_string(r.x) + ',' + std::to_string(r.y) + ',' + std::to_string(r.width) + ',' +
              std::to_string(r.height) + (v->loading() ? " loading" : "");
    }
    if (now != m_shown) {
        m_shown = now;
        markChanged();
    }
}

Rect WebViewDisplay::contentBounds() const
{
    WebView* v = m_view.get();
    return v && v->attached() ? v->viewport() : Rect{};
}

void WebViewDisplay::paintContent(cairo_t* cr) const
{
    WebView* v = m_view.get();
    if (!v || !v->attached() || v->viewport().isEmpty()) return;
    const Rect r = v->viewport();
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);

    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_set_source_rgb(cr, v->loading() ? 0.86 : 0.94, 0.94, 0.94);
    cairo_fill(cr);

    const double bar = std::min(28.0, r.height);
    cairo_rectangle(cr, r.x, r.y, r.width, bar);
    cairo_set_source_rgb(cr, 0.20, 0.22, 0.25);
    cairo_fill(cr);

    cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.20, 0.22, 0.25);
    cairo_stroke(cr);

    std::string text = caption();
    if (!text.empty() && bar >= 10) {
        cairo_select_font_face(cr, "Noto Sans CJK JP", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, bar * 0.6);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, r.x + 6, r.y + bar * 0.75);
        cairo_show_text(cr, text.c_str());
    }
    cairo_restore(cr);
}

} // namespace plat
