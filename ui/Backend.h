// What a GUI backend provides. The model calls it; each build links one
// implementation (gtk3, fltk) and the tests link the headless one.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class Bar;
class Ctrl;
class CtrlPeer;
class FileSel;
class ProgressPeer;
class TopWindow;
struct TextRun;
enum class MessageKind;
enum class MessageButtons;
using MenuBuilder = std::function<void(Bar&)>;  // as ui/Bar.h declares them
using Paragraph = std::vector<TextRun>;         // and ui/Prompt.h

class Backend {
public:
    virtual ~Backend() = default;
    // Peers for a control of any kind (dynamic_cast tells the kind).
    virtual std::unique_ptr<CtrlPeer> CreatePeer(Ctrl& ctrl) = 0;
    // Runs events until window.IsLoopBroken(). Nested calls nest loops.
    virtual void RunLoop(TopWindow& window) = 0;
    // Lets pending events run without waiting.
    virtual void PumpEvents() = 0;

    virtual int MessageBox(MessageKind kind, MessageButtons buttons, const std::vector<Paragraph>& text) = 0;
    virtual bool RunFileSel(FileSel& sel, bool saveAs, const std::string& title) = 0;
    virtual std::unique_ptr<ProgressPeer> CreateProgress() = 0;
    // Shows a pop-up menu at the mouse pointer and runs the chosen item.
    virtual void PopupMenu(const MenuBuilder& builder) = 0;

    virtual Rect GetWorkArea(Point p) = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual std::string GetClipboard() = 0;
};

Backend& GetBackend();
void SetBackend(Backend* backend);

}  // namespace ui
