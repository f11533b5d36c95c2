// What the backend's own windows share (message boxes, the file chooser, the
// progress window): other windows take no input while one runs, message boxes
// are titled with the program's name, and dialogs open over the editor window.
// GTK's modal dialogs block and place themselves; the GTK3 backend keeps its
// few such helpers (OwnerWindow, DisableWindows) in GtkBackend.h.
#pragma once
#include <vector>

#include "ui/Geometry.h"
class Fl_Window;

namespace ui::fltk {

// Drops the input of every editor window but one while it lives (a modal
// window runs); restores them after.
class BlockOthers {
public:
    explicit BlockOthers(Fl_Window* except);
    ~BlockOthers();
    BlockOthers(const BlockOthers&) = delete;
    BlockOthers& operator=(const BlockOthers&) = delete;
    bool BlockedAny() const { return !blocked.empty(); }

private:
    std::vector<Fl_Window*> blocked;
};

// The title of message boxes: the program file's name.
void SetProgramName(const char* argv0);
const char* ProgramName();

// Where a dialog opens: over the editor window shown last, else in the screen's middle.
Point DialogCentre();

}  // namespace ui::fltk
