/*
 * Holds the installed backend in a file-level pointer and falls back to a do-nothing backend while
 * none is set.
 */
#include "ui/Backend.h"

#include "ui/Progress.h"
#include "ui/Prompt.h"
#include "ui/TopWindow.h"

namespace ui {

namespace {

// Used while no backend is installed: shows nothing, answers every question
// with its default and ends every modal loop at once.
class NullBackend : public Backend {
public:
    std::unique_ptr<CtrlPeer> CreatePeer(Ctrl&) override { return nullptr; }
    // Breaks the window's loop with -1 unless it is already broken, so a modal run returns at
    // once.
    void RunLoop(TopWindow& window) override {
        if (!window.IsLoopBroken())
            window.Break(-1);
    }
    void PumpEvents() override {}
    int MessageBox(MessageKind, MessageButtons buttons, const std::vector<Paragraph>&) override {
        // Ok gives 1, YesNo gives 0 and any other button set gives -1.
        return buttons == MessageButtons::Ok ? 1 : buttons == MessageButtons::YesNo ? 0 : -1;
    }
    bool RunFileSel(FileSel&, bool, const std::string&) override { return false; }
    std::unique_ptr<ProgressPeer> CreateProgress() override { return nullptr; }
    void PopupMenu(const MenuBuilder&) override {}
    Rect GetWorkArea(Point) override { return {0, 0, 1920, 1050}; }
    void SetClipboard(const std::string& text) override { clipboard = text; }
    std::string GetClipboard() override { return clipboard; }

private:
    std::string clipboard;
};

Backend* current = nullptr;

}  // namespace

Backend& GetBackend() {
    static NullBackend null;
    // The fallback is built on first use; SetBackend only stores the pointer, so the caller keeps
    // ownership, and a null pointer brings the fallback back.
    return current ? *current : null;
}

void SetBackend(Backend* backend) { current = backend; }

}  // namespace ui
