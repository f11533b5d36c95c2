/*
 * Remembers the active window and the control that has the focus in it, and later restores both,
 * but only when the window is still open and enabled; the control gets the focus back only if a
 * walk of the window's children, comparing pointers, still finds it there.
 */
#include "ui/FocusReturn.h"

#include <algorithm>

#include "ui/TopWindow.h"

namespace ui {

namespace {

// Compares pointers only: a control destroyed meanwhile is never touched.
bool Holds(const Ctrl* parent, const Ctrl* ctrl) {
    for (const Ctrl* child : parent->GetChildren())
        if (child == ctrl || (!child->IsTopWindow() && Holds(child, ctrl)))
            return true;
    return false;
}

}  // namespace

void FocusReturn::Take() {
    window = TopWindow::GetActiveWindow();
    Ctrl* focus = Ctrl::GetFocusCtrl();
    ctrl = focus && window && focus->GetTopWindow() == window ? focus : nullptr;
}

void FocusReturn::GiveBack() {
    TopWindow* w = window;
    Ctrl* c = ctrl;
    // Both are forgotten before any check, so a give-back that finds nothing to restore still
    // leaves nothing remembered.
    window = nullptr;
    ctrl = nullptr;
    const auto& open = TopWindow::GetOpenWindows();
    if (!w || std::find(open.begin(), open.end(), w) == open.end() || !w->IsEnabled())
        return;
    TopWindow::Activate(w);
    if (CtrlPeer* peer = w->GetPeer())
        peer->TakeFocus();
    if (c && Holds(w, c))
        c->SetFocus();
}

}  // namespace ui
