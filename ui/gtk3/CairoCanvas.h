// The grid's canvas over cairo and Pango, with the font of the widget painted on.
#pragma once
#include <gtk/gtk.h>

#include "ui/Canvas.h"

namespace ui::gtk3 {

class CairoCanvas : public Canvas {
public:
    CairoCanvas(cairo_t* cr, GtkWidget* widget);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void FillRect(const Rect& r, Color c) override;
    void DrawLine(int x1, int y1, int x2, int y2, Color c) override;
    void DrawText(int x, int y, const std::string& text, Color c, const Rect& clip) override;
    int GetFontHeight() override;
    void DrawFocusRect(const Rect& r) override;
    Color GetDisabledTextColor() override;
    Color GetDisabledBackground() override;

private:
    // Gives the layout the start of text that maxChars characters can take.
    void SetLayoutText(const std::string& text, size_t maxChars);
    void SetColor(Color c);

    GtkWidget* widget;
    cairo_t* cr;
    PangoLayout* layout;
    int fontHeight = -1;
};

}  // namespace ui::gtk3
