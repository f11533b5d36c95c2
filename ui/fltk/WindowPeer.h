// The peer of a top window. Unlike the GTK3 window peer, which stays inside its
// source file, this one is used beyond it: the backend's loop shows it and
// blocks the others, and dialogs open over the window shown last.
#pragma once
#include <vector>

#include "ui/TopWindow.h"
#include "ui/fltk/WidgetPeer.h"

class Fl_Double_Window;

namespace ui::fltk {

class WindowPeer : public WidgetPeer {
public:
    explicit WindowPeer(TopWindow& window);
    ~WindowPeer() override;
    void StateChanged() override;
    void Place() override;
    Fl_Group* ChildContainer() override;
    // Raises the shown window and gives it the X keyboard focus.
    void TakeFocus() override;

    TopWindow& GetTopWindow() const { return window; }
    Fl_Double_Window* GetFlWindow() const;
    // Shows the native window; modal: above the others and taking their input.
    void Show(bool modal);
    // Input to a blocked window is dropped (another window's modal loop runs).
    void Block(bool block);
    bool IsBlocked() const { return blocked > 0; }
    // The native window was moved or resized.
    void NativeResized();

private:
    void ApplyIcons();
    TopWindow& window;
    int blocked = 0;
    Image smallIcon, largeIcon;  // as last given to the native window
};

// Every window peer alive, in the order they were made.
const std::vector<WindowPeer*>& WindowPeers();

}  // namespace ui::fltk
