#include "ui/gtk3/CairoCanvas.h"

#include <algorithm>
#include <vector>

#include "base/Utf8.h"
#include "ui/gtk3/GtkText.h"

namespace ui::gtk3 {

namespace {

// Cells can hold very long texts; only their start can be visible in one line.
constexpr size_t minCharsLaidOut = 512;

std::string Prefix(const std::string& text, size_t maxChars) {
    if (text.size() <= maxChars)
        return text;
    return text.substr(0, base::Utf8CharStart(text, maxChars));  // not cutting a character in two
}

}  // namespace

CairoCanvas::CairoCanvas(cairo_t* cr, GtkWidget* widget)
    : widget(widget), cr(cr), layout(gtk_widget_create_pango_layout(widget, nullptr)) {
    pango_layout_set_single_paragraph_mode(layout, TRUE);
}

CairoCanvas::~CairoCanvas() { g_object_unref(layout); }

void CairoCanvas::SetColor(Color c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void CairoCanvas::SetLayoutText(const std::string& text, size_t maxChars) {
    std::string shown = DisplayableText(Prefix(text, maxChars * 4));
    pango_layout_set_text(layout, shown.data(), (int)shown.size());
}

void CairoCanvas::FillRect(const Rect& r, Color c) {
    SetColor(c);
    cairo_rectangle(cr, r.x, r.y, r.cx, r.cy);
    cairo_fill(cr);
}

void CairoCanvas::DrawLine(int x1, int y1, int x2, int y2, Color c) {
    SetColor(c);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
    cairo_stroke(cr);
}

void CairoCanvas::DrawText(int x, int y, const std::string& text, Color c, const Rect& clip) {
    if (clip.cx <= 0 || clip.cy <= 0 || text.empty())
        return;
    SetLayoutText(text, std::max<size_t>(minCharsLaidOut, size_t(clip.cx)));
    cairo_save(cr);
    cairo_rectangle(cr, clip.x, clip.y, clip.cx, clip.cy);
    cairo_clip(cr);
    SetColor(c);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

int CairoCanvas::GetFontHeight() {
    if (fontHeight < 0) {
        int width = 0;
        pango_layout_set_text(layout, "Xg", -1);
        pango_layout_get_pixel_size(layout, &width, &fontHeight);
    }
    return fontHeight;
}

void CairoCanvas::DrawFocusRect(const Rect& r) {
    if (r.cx <= 1 || r.cy <= 1)
        return;
    static const double dash[] = {1.0};
    cairo_save(cr);
    cairo_set_dash(cr, dash, 1, 0);
    cairo_set_line_width(cr, 1.0);
    SetColor(Color{0, 0, 0});
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.cx - 1, r.cy - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The theme's named colours of insensitive views, else those of its insensitive state.
namespace {
Color ThemeColor(GtkWidget* widget, const char* name, Color fallback) {
    GdkRGBA c;
    if (!gtk_style_context_lookup_color(gtk_widget_get_style_context(widget), name, &c))
        return fallback;
    auto channel = [](double v) { return (uint8_t)std::clamp((int)(v * 255 + 0.5), 0, 255); };
    return Color{channel(c.red), channel(c.green), channel(c.blue)};
}
}  // namespace

Color CairoCanvas::GetDisabledTextColor() {
    return ThemeColor(widget, "insensitive_fg_color", Canvas::GetDisabledTextColor());
}

Color CairoCanvas::GetDisabledBackground() {
    // The theme's base colour for insensitive entries is plain white; its
    // insensitive background is the grey of a control that takes no input.
    return ThemeColor(widget, "insensitive_bg_color", Canvas::GetDisabledBackground());
}

}  // namespace ui::gtk3
