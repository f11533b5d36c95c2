/*
 * Keeps one process-wide list of open top windows, oldest first, whose last entry is the active
 * one. Open appends to it, Activate moves an entry to the end, and CloseNow and the destructor
 * remove entries. Run opens the window, disables the other enabled windows, runs the backend loop
 * until Break, then enables them again. Run also performs a close that Close deferred while the
 * loop was running.
 */
#include "ui/TopWindow.h"

#include <algorithm>

#include "ui/Backend.h"
#include "ui/Bar.h"

namespace ui {

namespace {
std::vector<TopWindow*>& OpenWindows() {
    static std::vector<TopWindow*> windows;
    return windows;
}

// Depth-first over the children without entering nested top windows; the first MenuBar that
// accepts the key ends the search.
bool AnyMenuHotKey(Ctrl* c, dword key) {
    for (Ctrl* child : c->GetChildren()) {
        if (auto* bar = dynamic_cast<MenuBar*>(child))
            if (bar->HotKey(key))
                return true;
        if (!child->IsTopWindow() && AnyMenuHotKey(child, key))
            return true;
    }
    return false;
}
}  // namespace

TopWindow::TopWindow() = default;

TopWindow::~TopWindow() {
    auto& open = OpenWindows();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    // Drops this window from other windows' disabledByLoop lists, so their loops never call Enable
    // on a destroyed window.
    for (TopWindow* w : open) {
        auto& d = w->disabledByLoop;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
}

TopWindow* TopWindow::GetActiveWindow() {
    auto& open = OpenWindows();
    return open.empty() ? nullptr : open.back();
}

const std::vector<TopWindow*>& TopWindow::GetOpenWindows() { return OpenWindows(); }

void TopWindow::Activate(TopWindow* window) {
    auto& open = OpenWindows();
    auto it = std::find(open.begin(), open.end(), window);
    // rotate moves the window to the end and keeps the others in order: activating A in [A, B, C]
    // gives [B, C, A].
    if (it != open.end())
        std::rotate(it, it + 1, open.end());
}

TopWindow& TopWindow::Title(const std::string& t) {
    title = t;
    StateChanged();
    return *this;
}

TopWindow& TopWindow::Icon(const Image& image) {
    icon = image;
    StateChanged();
    return *this;
}

TopWindow& TopWindow::LargeIcon(const Image& image) {
    largeIcon = image;
    StateChanged();
    return *this;
}

TopWindow& TopWindow::Sizeable(bool b) {
    sizeable = b;
    StateChanged();
    return *this;
}

TopWindow& TopWindow::MinimizeBox(bool b) {
    minimizeBox = b;
    StateChanged();
    return *this;
}

TopWindow& TopWindow::MaximizeBox(bool b) {
    maximizeBox = b;
    StateChanged();
    return *this;
}

TopWindow& TopWindow::SetMinSize(Size sz) {
    minSize = sz;
    StateChanged();
    return *this;
}

void TopWindow::SetRect(int x, int y, int cx, int cy) {
    rect = {x, y, cx, cy};
    LayoutChanged();
}

// The screen is chosen by the window's top-left corner.
Rect TopWindow::GetWorkArea() const { return GetBackend().GetWorkArea({rect.x, rect.y}); }

void TopWindow::PeerResized(int x, int y, int cx, int cy) {
    Rect r{x, y, cx, cy};
    // An unchanged rectangle skips the relayout.
    if (r == rect)
        return;
    rect = r;
    Layout();
    for (Ctrl* child : GetChildren())
        child->LayoutChanged();
}

void TopWindow::Open() {
    if (open)
        return;
    // A dialog that was given no place of its own opens centred over the window
    // it belongs to, not in the screen's corner.
    if (TopWindow* owner = GetActiveWindow(); owner && rect.x == 0 && rect.y == 0) {
        // An owner at (100, 100) sized 800 x 600 places a 400 x 300 dialog at (300, 250).
        rect.x = owner->rect.x + (owner->rect.cx - rect.cx) / 2;
        rect.y = owner->rect.y + (owner->rect.cy - rect.cy) / 2;
    }
    open = true;
    focusReturn.Take();
    OpenWindows().push_back(this);
    CreatePeers();
}

int TopWindow::Run(bool) {
    Open();
    // A modal loop disables the other open windows until it ends.
    std::vector<TopWindow*> others;
    // Only windows that are still enabled are collected, so a window disabled elsewhere stays
    // disabled after the loop.
    for (TopWindow* w : OpenWindows())
        if (w != this && w->IsEnabled())
            others.push_back(w);
    for (TopWindow* w : others)
        w->Disable();
    disabledByLoop = others;
    breakRequested = false;
    ++loopDepth;
    GetBackend().RunLoop(*this);
    --loopDepth;
    // Cleared so that IsLoopBroken is false again and a later Close inside another loop breaks it.
    breakRequested = false;
    for (TopWindow* w : disabledByLoop)
        w->Enable();
    disabledByLoop.clear();
    // Close during the loop set closePending; the peers are destroyed only now, outside their own
    // callbacks.
    if (closePending)
        CloseNow();
    return exitCode;
}

int TopWindow::Execute() {
    int code = Run();
    Close();
    return code;
}

void TopWindow::Break(int code) {
    exitCode = code;
    breakRequested = true;
}

void TopWindow::Close() {
    if (InLoop()) {
        // The native window goes when the loop has returned: the close may come
        // from a callback of one of its own widgets.
        if (!breakRequested)
            Break(-1);
        closePending = true;
        return;
    }
    CloseNow();
}

void TopWindow::CloseNow() {
    closePending = false;
    if (!open)
        return;
    open = false;
    Ctrl* focus = GetFocusCtrl();
    // The focus is cleared only when it lies inside this window.
    if (focus && focus->GetTopWindow() == this)
        FocusChanged(nullptr);
    auto& windows = OpenWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    DestroyPeers();
    // The focus goes back only after the peers are destroyed.
    focusReturn.GiveBack();
}

void TopWindow::CloseBox() {
    // A set WhenClose replaces the default Close entirely.
    if (WhenClose)
        WhenClose();
    else
        Close();
}

bool TopWindow::HotKey(dword key) { return AnyMenuHotKey(this, key); }

}  // namespace ui
