/*
 * Implements the grid canvas over fl_draw. Every coordinate is shifted by the origin (ox, oy)
 * given at construction, so the shared grid view can draw in its own coordinates inside a widget's
 * draw(). Colours go to FLTK as RGB values, and text always uses Helvetica at FL_NORMAL_SIZE. Text
 * is cleaned and cut to length before it is drawn.
 */
#include "ui/fltk/FlCanvas.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "ui/fltk/FltkText.h"

namespace ui::fltk {

namespace {
Fl_Color ToFl(Color c) { return fl_rgb_color(c.r, c.g, c.b); }
void SetFont() { fl_font(FL_HELVETICA, FL_NORMAL_SIZE); }
}  // namespace

void FlCanvas::FillRect(const Rect& r, Color c) {
    if (r.cx > 0 && r.cy > 0)
        fl_rectf(ox + r.x, oy + r.y, r.cx, r.cy, ToFl(c));
}

void FlCanvas::DrawLine(int x1, int y1, int x2, int y2, Color c) {
    fl_color(ToFl(c));
    fl_line(ox + x1, oy + y1, ox + x2, oy + y2);
}

void FlCanvas::DrawText(int x, int y, const std::string& text, Color c, const Rect& clip) {
    int visibleWidth = clip.Right() - x;
    if (text.empty() || clip.cx <= 0 || clip.cy <= 0 || visibleWidth <= 0)
        return;
    // This allows one character per pixel of visible width, plus one so that a glyph crossing the
    // clip edge is still drawn. For example, x = 10 with the clip's right edge at 60 keeps at most
    // 51 characters.
    std::string shown = TextForDrawing(text, (size_t)visibleWidth + 1);
    fl_push_clip(ox + clip.x, oy + clip.y, clip.cx, clip.cy);
    SetFont();
    fl_color(ToFl(c));
    // fl_draw takes a baseline: adding the height less the descent puts the text's top at y.
    fl_draw(shown.data(), (int)shown.size(), ox + x, oy + y + fl_height() - fl_descent());
    fl_pop_clip();
}

int FlCanvas::GetFontHeight() {
    SetFont();
    return fl_height();
}

void FlCanvas::DrawFocusRect(const Rect& r) {
    if (r.cx <= 1 || r.cy <= 1)
        return;
    fl_color(FL_BLACK);
    fl_line_style(FL_DOT);
    fl_rect(ox + r.x, oy + r.y, r.cx, r.cy);
    fl_line_style(0);
}

namespace {
Color FromFl(Fl_Color c) {
    uchar r, g, b;
    Fl::get_color(c, r, g, b);
    return Color{r, g, b};
}
}  // namespace

// FLTK greys an inactive widget's colours towards the background.
Color FlCanvas::GetDisabledTextColor() { return FromFl(fl_inactive(FL_FOREGROUND_COLOR)); }

Color FlCanvas::GetDisabledBackground() { return FromFl(fl_inactive(FL_BACKGROUND2_COLOR)); }

}  // namespace ui::fltk
