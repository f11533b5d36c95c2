// The FLTK side of one control: the native widget and the glue every kind of
// control shares (placement in the window, shown/enabled state, tips, focus).
#pragma once
#include <FL/Fl_Group.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <string>

#include "ui/Ctrl.h"

namespace ui::fltk {

class FltkPeer;

// Mixed into our widget classes: the peer that owns the widget, cleared when
// the peer goes (the widget itself is deleted later, outside its callbacks).
struct PeerLink {
    FltkPeer* peer = nullptr;
};

class FltkPeer : public CtrlPeer {
public:
    FltkPeer(Ctrl& ctrl, Fl_Widget* widget);
    ~FltkPeer() override;

    void StateChanged() override;
    void LayoutChanged() override;
    void Refresh() override;
    void TakeFocus() override;

    Ctrl& GetCtrl() const { return ctrl; }
    Fl_Widget* GetWidget() const { return widget; }
    // The group that holds the widgets of this control's children; null when
    // they go to an ancestor's group.
    virtual Fl_Group* ChildHost() { return nullptr; }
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

FltkPeer* PeerOf(const Ctrl* ctrl);
// Top-left corner of ctrl in the coordinates of its top window's client area.
Point WindowOffset(const Ctrl& ctrl);
// Places every descendant of ctrl that has a widget.
void PlaceChildren(Ctrl& ctrl);
// Takes the widgets of other peers out of a group about to be deleted, so that
// the group does not delete them along with itself. Host peers call it in
// their destructors.
void ReleaseForeignChildren(Fl_Group* group, FltkPeer* owner);

// FLTK labels draw '@' as symbols and '&' as an underline mark: doubles both.
std::string EscapeLabel(const std::string& text);
// An RGBA copy of an ARGB picture; null for an empty one.
std::unique_ptr<Fl_RGB_Image> ToFlImage(const Image& image);
// True while the backend itself moves the native focus (no echo to the model).
bool MovingFocus();
// Modifier bits (K_SHIFT, K_CTRL, K_ALT) of the current event.
dword EventModifiers();

}  // namespace ui::fltk
