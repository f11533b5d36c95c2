#include "lexquill/ColoredStatus.h"

#include "base/Text.h"

namespace {

struct MarkerColour {
    const char* marker;
    ui::Color colour;
};

// Searched in this order; the first marker present anywhere in the text wins.
const MarkerColour kMarkerColours[] = {
    {"~", {250, 250, 36}},  // a leading or trailing blank
    {"\\v", {220, 240, 240}}, {"\\a", {220, 240, 240}}, {"\\t", {182, 255, 162}},
    {"\\n", {182, 255, 163}}, {"%s", {253, 201, 244}},  {"%d", {253, 201, 244}},
};
const ui::Color kNoMarkerColour{254, 254, 254};

}  // namespace

bool MasterColour(const std::string& text, ui::Color& colour) {
    if (base::TrimBoth(text).empty())
        return false;
    for (const MarkerColour& m : kMarkerColours) {
        if (text.find(m.marker) != std::string::npos) {
            colour = m.colour;
            return true;
        }
    }
    colour = kNoMarkerColour;
    return true;
}

void ColoredStatus::Paint(ui::Canvas& w, int x, int y, int cx, int cy, const std::string& value, ui::Color fg,
                          ui::Color) {
    // A blank master cell keeps the plain background the grid has already filled.
    ui::Color colour;
    if (!MasterColour(value, colour))
        return;
    // The content colour replaces the background in every state, the cursor cell's included.
    ui::GridDisplay::Paint(w, x, y, cx, cy, value, fg, colour);
}
