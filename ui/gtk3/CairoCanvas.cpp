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
    : widget(widget), cr(cr), normal(gtk_widget_create_pango_layout(widget, nullptr)),
      bold(gtk_widget_create_pango_layout(widget, nullptr)) {
    PangoFontDescription* desc =
        pango_font_description_copy(pango_context_get_font_description(pango_layout_get_context(bold)));
    pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(bold, desc);
    pango_font_description_free(desc);
    pango_layout_set_single_paragraph_mode(normal, TRUE);
    pango_layout_set_single_paragraph_mode(bold, TRUE);
}

CairoCanvas::~CairoCanvas() {
    g_object_unref(normal);
    g_object_unref(bold);
}

void CairoCanvas::SetColor(Color c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

PangoLayout* CairoCanvas::Layout(const std::string& text, bool isBold, size_t maxChars) {
    PangoLayout* layout = isBold ? bold : normal;
    std::string shown = DisplayableText(Prefix(text, maxChars * 4));
    pango_layout_set_text(layout, shown.data(), (int)shown.size());
    return layout;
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

void CairoCanvas::DrawText(int x, int y, const std::string& text, Color c, const Rect& clip, bool isBold) {
    if (clip.cx <= 0 || clip.cy <= 0 || text.empty())
        return;
    PangoLayout* layout = Layout(text, isBold, std::max<size_t>(minCharsLaidOut, size_t(clip.cx)));
    cairo_save(cr);
    cairo_rectangle(cr, clip.x, clip.y, clip.cx, clip.cy);
    cairo_clip(cr);
    SetColor(c);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

int CairoCanvas::GetTextWidth(const std::string& text, bool isBold) {
    int width = 0, height = 0;
    pango_layout_get_pixel_size(Layout(text, isBold, text.size()), &width, &height);
    return width;
}

int CairoCanvas::GetFontHeight() {
    if (fontHeight < 0) {
        int width = 0;
        pango_layout_set_text(normal, "Xg", -1);
        pango_layout_get_pixel_size(normal, &width, &fontHeight);
    }
    return fontHeight;
}

void CairoCanvas::DrawImage(int x, int y, const Image& image) {
    if (image.IsEmpty() || image.pixels.size() < size_t(image.cx) * size_t(image.cy))
        return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.cx, image.cy);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < image.cy; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(data + row * stride);
        for (int col = 0; col < image.cx; ++col) {
            uint32_t argb = image.pixels[size_t(row) * image.cx + col];
            uint32_t a = argb >> 24;
            auto premultiply = [a](uint32_t v) { return (v * a + 127) / 255; };
            out[col] = (a << 24) | (premultiply((argb >> 16) & 0xFF) << 16) | (premultiply((argb >> 8) & 0xFF) << 8) |
                       premultiply(argb & 0xFF);
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_set_source_surface(cr, surface, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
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
