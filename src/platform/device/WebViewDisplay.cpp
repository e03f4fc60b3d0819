/*
 * Draws a framed panel with a title bar over the viewport of an attached web view. Each
 * ENTER_FRAME event runs refresh(), which reduces the visible state to a string and bumps the
 * global change count when that string differs from the last one. Painting reads the view afresh
 * rather than the string, so a new visual input has to go into both refresh() and paintContent().
 * The view is held weakly, so the methods here test for null and for attached() before using it.
 */
#include "platform/device/WebViewDisplay.h"

#include "platform/display/Event.h"
#include "platform/text/Fonts.h"

#include <algorithm>
#include <cairo.h>
#include <pango/pangocairo.h>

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
        // The newline is there even when the caption is empty, so an attached view never yields
        // the empty string that stands for a detached one.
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

    // Clipping consumed the path, so the rectangle is laid down again for the fill.
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_set_source_rgb(cr, v->loading() ? 0.86 : 0.94, 0.94, 0.94);
    cairo_fill(cr);

    const double bar = std::min(28.0, r.height);
    cairo_rectangle(cr, r.x, r.y, r.width, bar);
    cairo_set_source_rgb(cr, 0.20, 0.22, 0.25);
    cairo_fill(cr);

    // A 2-unit line centred on a path inset by 1 covers the outer 2 units exactly, so the clip
    // cuts none of it away.
    cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.20, 0.22, 0.25);
    cairo_stroke(cr);

    std::string text = caption();
    if (!text.empty() && bar >= 10) {
        // The text layer's pinned Japanese fonts, so the bar looks the same on every machine.
        PangoLayout* layout = pango_layout_new(Fonts::instance().context());
        PangoFontDescription* font = pango_font_description_from_string(Fonts::kSansFamily);
        // A full bar of 28 gives text of 16.8 units, placed 4.2 below the top edge. The 12 taken
        // off the width below leaves a margin of 6 on either side.
        pango_font_description_set_absolute_size(font, bar * 0.6 * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, text.c_str(), -1);
        pango_layout_set_width(layout, static_cast<int>((r.width - 12) * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, r.x + 6, r.y + bar * 0.15);
        pango_cairo_show_layout(cr, layout);
        pango_font_description_free(font);
        g_object_unref(layout);
    }
    cairo_restore(cr);
}

} // namespace plat
