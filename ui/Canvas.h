// What the shared grid view paints on. Each backend implements it over its
// drawing API (cairo/Pango, fl_draw); tests use a recording canvas.
#pragma once
#include <string>

#include "ui/Geometry.h"

namespace ui {

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void FillRect(const Rect& r, Color c) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, Color c) = 0;
    // Draws one line of UTF-8 text with its top-left at (x, y), clipped to clip.
    // Control bytes are drawn as blanks; invalid UTF-8 must not crash.
    virtual void DrawText(int x, int y, const std::string& text, Color c, const Rect& clip) = 0;
    virtual int GetFontHeight() = 0;
    // A dotted rectangle around the cursor cell.
    virtual void DrawFocusRect(const Rect& r) = 0;
    // The toolkit's colours of a control that takes no input.
    virtual Color GetDisabledTextColor() { return {146, 149, 149}; }
    virtual Color GetDisabledBackground() { return {250, 249, 248}; }
};

}  // namespace ui
