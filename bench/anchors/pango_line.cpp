// The start-up benchmark's headless anchor: lays out one line of Japanese
// text with Pango and renders it with Cairo into a stage-sized picture.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>

int main()
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Serif CJK JP 24");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "井戸は、まだ待っている", -1);
    cairo_set_source_rgb(cr, 0.85, 0.82, 0.75);
    cairo_move_to(cr, 40, 400);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(s);
    std::fputs("well: first frame shown\n", stderr); // the mark the start-up benchmark times
    std::fflush(stderr);
    int ok = cairo_image_surface_get_data(s) != nullptr;
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return ok ? 0 : 1;
}
