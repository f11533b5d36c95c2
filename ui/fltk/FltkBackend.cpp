// The X11 build's backend over FLTK 1.3.
//
// Does:
//  - windows (title, icons, minimum size, resizing, close box), labels, buttons
//    that act as they go down (mouse or space bar), edit fields mirrored both
//    ways, drop lists, the menu strip rebuilt from its builders at every click
//    (each sub-menu a drop-down of its own: Up reaches its last item; F10
//    opens the first; a separator at the top is a row of its own),
//    the entry grid painted by the shared view through fl_draw, with both
//    scroll bars and the in-cell editors;
//  - every key goes through ui::DispatchKey once the focused widget's own
//    editing has passed on it; FLTK's own focus moves and Escape closing are off;
//  - nested modal loops; the other windows are greyed and take no input meanwhile;
//  - message boxes of our own (bold runs, paragraphs), FLTK's file chooser
//    (never the GTK one), the progress window, pop-up menus, the work area,
//    the clipboard.
// Does not yet:
//  - move between the strip's titles with Left and Right while a sub-menu is open;
//  - place dialogs over their owner (they open at the position their model gives);
//  - input methods beyond what FLTK's own text entry offers.
#include "ui/fltk/FltkBackend.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <chrono>

#include "ui/Bar.h"
#include "ui/GridCtrl.h"
#include "ui/TopWindow.h"
#include "ui/fltk/WidgetPeer.h"

namespace ui::fltk {

FltkBackend::FltkBackend() = default;
FltkBackend::~FltkBackend() = default;

std::unique_ptr<CtrlPeer> FltkBackend::CreatePeer(Ctrl& ctrl) {
    if (auto* window = dynamic_cast<TopWindow*>(&ctrl))
        return CreateWindowPeer(*window);
    if (auto* bar = dynamic_cast<MenuBar*>(&ctrl))
        return CreateMenuBarPeer(*bar);
    if (auto* grid = dynamic_cast<GridCtrl*>(&ctrl))
        return CreateGridPeer(*grid);
    return CreateControlPeer(ctrl);
}

void FltkBackend::PumpEvents() { Fl::check(); }

Rect FltkBackend::GetWorkArea(Point p) {
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h, Fl::screen_num(p.x, p.y));
    return Rect{x, y, w, h};
}

void FltkBackend::SetClipboard(const std::string& text) {
    lastCopied = text;
    Fl::copy(text.data(), (int)text.size(), 1);
}

namespace {
// Receives the clipboard's text, which FLTK delivers as an FL_PASTE event.
class PasteReceiver : public Fl_Widget {
public:
    PasteReceiver() : Fl_Widget(0, 0, 1, 1) {}
    void draw() override {}
    int handle(int event) override {
        if (event != FL_PASTE)
            return 0;
        text.assign(Fl::event_text(), Fl::event_length());
        received = true;
        return 1;
    }
    std::string text;
    bool received = false;
};
}  // namespace

// FLTK hands the clipboard over asynchronously when another program owns it:
// waits for it a short while, and falls back to what this program copied last.
std::string FltkBackend::GetClipboard() {
    if (!Fl::first_window())
        return lastCopied;
    Fl_Group::current(nullptr);
    PasteReceiver receiver;
    Fl::paste(receiver, 1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!receiver.received && std::chrono::steady_clock::now() < deadline)
        Fl::wait(0.02);
    return receiver.received ? receiver.text : lastCopied;
}

}  // namespace ui::fltk
