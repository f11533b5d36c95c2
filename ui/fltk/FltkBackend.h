// The X11 build's backend, over FLTK 1.3. No FLTK header is needed to use it.
#pragma once
#include <string>

#include "ui/Backend.h"

class Fl_Window;

namespace ui::fltk {

class FltkBackend : public Backend {
public:
    FltkBackend();
    ~FltkBackend() override;

    std::unique_ptr<CtrlPeer> CreatePeer(Ctrl& ctrl) override;
    void RunLoop(TopWindow& window) override;
    void PumpEvents() override;
    int MessageBox(MessageKind kind, MessageButtons buttons, const std::vector<Paragraph>& text) override;
    bool RunFileSel(FileSel& sel, bool saveAs, const std::string& title) override;
    std::unique_ptr<ProgressPeer> CreateProgress() override;
    void PopupMenu(const MenuBuilder& builder) override;
    Rect GetWorkArea(Point p) override;
    void SetClipboard(const std::string& text) override;
    std::string GetClipboard() override;

private:
    std::string lastCopied;  // answers GetClipboard when the clipboard's owner does not
};

// Windows take the keyboard focus themselves where no window manager gives it.
void InstallWindowFocus();
// Puts a shown window on top with the keyboard focus (time: the X time of the
// event that asks for it, 0 for now).
void RaiseAndFocus(Fl_Window* window, unsigned long time = 0);

}  // namespace ui::fltk
