// The base of the FLTK peers: the native widget of one control and the glue
// every kind of control shares (placement in the window, shown/enabled state,
// tips, focus), and the functions that make the peer of each kind of control.
#pragma once
#include <FL/Fl_Group.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <memory>

#include "ui/Ctrl.h"

namespace ui {
class GridCtrl;
class MenuBar;
class TopWindow;
}  // namespace ui

namespace ui::fltk {

class WidgetPeer;

// Mixed into our widget classes: the peer that owns the widget, cleared when
// the peer goes (the widget itself is deleted later, outside its callbacks).
struct PeerLink {
    WidgetPeer* peer = nullptr;
};

class WidgetPeer : public CtrlPeer {
public:
    WidgetPeer(Ctrl& ctrl, Fl_Widget* widget);
    ~WidgetPeer() override;

    void StateChanged() override;
    void LayoutChanged() override;
    void Refresh() override;
    void TakeFocus() override;

    Ctrl& GetCtrl() const { return ctrl; }
    Fl_Widget* Widget() const { return widget; }
    // The group that holds the widgets of this control's children; null when
    // they go to an ancestor's group.
    virtual Fl_Group* ChildContainer() { return nullptr; }
    static WidgetPeer* Of(const Ctrl* ctrl);
    // The widget that takes the keyboard focus for the control.
    virtual Fl_Widget* FocusWidget() { return widget; }

    // Native focus arrived at the widget: moves the model's focus along.
    void NativeFocus();
    // Places the widget at the control's rectangle, in window coordinates.
    virtual void Place();

protected:
    // Derived constructors call this last: puts the widget into its host
    // group, places it and applies the control's state.
    void Attach();
    void ApplyCommonState();

    Ctrl& ctrl;
    Fl_Widget* widget;
};

// Top-left corner of ctrl in the coordinates of its top window's client area.
Point WindowOffset(const Ctrl& ctrl);
// Places every descendant of ctrl that has a widget.
void PlaceChildren(Ctrl& ctrl);
// Takes the widgets of other peers out of a group about to be deleted, so that
// the group does not delete them along with itself. Host peers call it in
// their destructors.
void ReleaseForeignChildren(Fl_Group* group, WidgetPeer* owner);

// An RGBA copy of an ARGB picture; null for an empty one.
std::unique_ptr<Fl_RGB_Image> FlImageFromImage(const Image& image);

// Peers of the kinds of controls (defined in their own source files).
std::unique_ptr<CtrlPeer> CreateWindowPeer(TopWindow& window);
std::unique_ptr<CtrlPeer> CreateControlPeer(Ctrl& ctrl);  // labels, buttons, fields, lists, any other control
std::unique_ptr<CtrlPeer> CreateMenuBarPeer(MenuBar& bar);
// Opens the first menu of the window's menu strip from the keyboard; false when it has none.
bool OpenMenuByKey(Fl_Group* window);
std::unique_ptr<CtrlPeer> CreateGridPeer(GridCtrl& grid);

}  // namespace ui::fltk
