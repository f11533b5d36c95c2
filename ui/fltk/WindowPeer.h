// The peers of each kind of control, made by FltkBackend::CreatePeer.
#pragma once
#include <memory>
#include <vector>

#include "ui/Bar.h"
#include "ui/GridCtrl.h"
#include "ui/TopWindow.h"
#include "ui/Widgets.h"
#include "ui/fltk/WidgetPeer.h"

class Fl_Double_Window;

namespace ui::fltk {

class WindowPeer : public FltkPeer {
public:
    explicit WindowPeer(TopWindow& window);
    ~WindowPeer() override;
    void StateChanged() override;
    void Place() override;
    Fl_Group* ChildHost() override;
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

std::unique_ptr<CtrlPeer> NewLabelPeer(Label& label);
std::unique_ptr<CtrlPeer> NewButtonPeer(Button& button);
std::unique_ptr<CtrlPeer> NewEditFieldPeer(EditField& field);
std::unique_ptr<CtrlPeer> NewDropListPeer(DropList& list);
std::unique_ptr<CtrlPeer> NewMenuBarPeer(MenuBar& bar);
// Opens the first menu of the window's menu strip from the keyboard; false when it has none.
bool OpenMenuByKey(Fl_Group* window);
std::unique_ptr<CtrlPeer> NewGridPeer(GridCtrl& grid);
// Any other control: an empty box that only marks its place.
std::unique_ptr<CtrlPeer> NewPlainPeer(Ctrl& ctrl);

// Every window peer alive, in the order they were made.
const std::vector<WindowPeer*>& WindowPeers();

}  // namespace ui::fltk
