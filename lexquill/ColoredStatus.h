// The master column's cell display: each master cell's background tells what
// its text holds (a blank marker, an escape, a placeholder).
#pragma once
#include <string>

#include "ui/GridCtrl.h"

// The background for a master text. The first marker found decides, in this
// order: "~", "\v", "\a", "\t", "\n", "%s", "%d"; a text with none of them gets
// the plain colour. Returns false for a text that is blank after trimming: such
// a cell gets no colour of its own.
bool MasterColour(const std::string& text, ui::Color& colour);

class ColoredStatus : public ui::GridDisplay {
public:
    void Paint(ui::Canvas& w, int x, int y, int cx, int cy, const std::string& value, ui::Color fg,
               ui::Color bg) override;
};
