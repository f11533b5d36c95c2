// The grid's canvas over fl_draw (Xft fonts), for use inside a widget's draw().
#pragma once
#include "ui/Canvas.h"

namespace ui::fltk {

class FlCanvas : public Canvas {
public:
    // (x, y): where the canvas's origin lies in window coordinates.
    FlCanvas(int x, int y) : ox(x), oy(y) {}
    void FillRect(const Rect& r, Color c) override;
    void DrawLine(int x1, int y1, int x2, int y2, Color c) override;
    void DrawText(int x, int y, const std::string& text, Color c, const Rect& clip) override;
    int GetFontHeight() override;
    void DrawFocusRect(const Rect& r) override;
    Color GetDisabledTextColor() override;
    Color GetDisabledBackground() override;

private:
    int ox, oy;
};

}  // namespace ui::fltk
