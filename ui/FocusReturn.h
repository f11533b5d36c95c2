// Where the keyboard focus goes back to when a modal window closes: the window
// that was active before it and the control that had the focus there. Without
// a window manager nobody else hands the focus back.
#pragma once

namespace ui {

class Ctrl;
class TopWindow;

class FocusReturn {
public:
    // Remembers the active window and its focus control.
    void Take();
    // Gives them the focus again, when they are still there; forgets them.
    void GiveBack();
    TopWindow* GetWindow() const { return window; }
    Ctrl* GetCtrl() const { return ctrl; }

private:
    TopWindow* window = nullptr;
    Ctrl* ctrl = nullptr;
};

// Takes the focus on construction and gives it back on destruction.
class FocusReturnScope {
public:
    FocusReturnScope() { focus.Take(); }
    ~FocusReturnScope() { focus.GiveBack(); }
    FocusReturnScope(const FocusReturnScope&) = delete;
    FocusReturnScope& operator=(const FocusReturnScope&) = delete;

private:
    FocusReturn focus;
};

}  // namespace ui
