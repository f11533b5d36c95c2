// The backend's own windows: message boxes, the file chooser and the progress window.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/FileSel.h"
#include "ui/Geometry.h"
#include "ui/Progress.h"
#include "ui/Prompt.h"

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

int RunMessageBox(MessageKind kind, MessageButtons buttons, const std::vector<Paragraph>& text);
bool RunFileChooser(FileSel& sel, bool saveAs, const std::string& title);
std::unique_ptr<ProgressPeer> NewProgressWindow();

}  // namespace ui::fltk
