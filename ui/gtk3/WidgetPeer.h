// The base of the GTK3 peers: one native widget standing for a control in its
// parent's container, with the toolkit pointers of the peer kept together, and
// the functions that make the peer of each kind of control.
#pragma once
#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "ui/Ctrl.h"

namespace ui {
class GridCtrl;
class MenuBar;
class TopWindow;
}  // namespace ui

namespace ui::gtk3 {

class WidgetPeer : public CtrlPeer {
public:
    // Takes its own reference on widget.
    WidgetPeer(Ctrl& ctrl, GtkWidget* widget);
    ~WidgetPeer() override;

    Ctrl& GetCtrl() const { return ctrl; }
    GtkWidget* Widget() const { return widget; }
    // The GtkLayout the control's children are placed in (null: none).
    virtual GtkWidget* ChildContainer() { return nullptr; }

    void StateChanged() override;   // shown, enabled, tip
    void LayoutChanged() override;  // the place in the parent's container
    void Refresh() override { gtk_widget_queue_draw(widget); }
    void TakeFocus() override;

    // Puts the widget into the parent's container, or waits for the parent's
    // peer, which adopts its children when it is made.
    void Attach();
    void AdoptChildren();
    static WidgetPeer* Of(const Ctrl* ctrl);

protected:
    // The widget that takes the keyboard focus for this control.
    virtual GtkWidget* FocusWidget() const { return widget; }
    // Connects a signal handler whose data is this peer; every handler is
    // disconnected when the peer goes, and the object is kept alive until then.
    void Connect(gpointer object, const char* signal, GCallback handler, bool after = false);
    // Reports focus-in of w as the control getting the keyboard focus.
    void WatchFocus(GtkWidget* w);
    // A token that lives as long as the peer: a handler that calls into the
    // model, which may destroy the peer, checks it before touching the peer again.
    std::weak_ptr<bool> AliveToken() const { return alive; }

    Ctrl& ctrl;
    GtkWidget* widget;
    GtkWidget* container = nullptr;  // the parent's GtkLayout holding widget, once attached

private:
    std::vector<gpointer> connected;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Peers of the kinds of controls (defined in their own source files).
std::unique_ptr<CtrlPeer> CreateWindowPeer(TopWindow& window);
std::unique_ptr<CtrlPeer> CreateControlPeer(Ctrl& ctrl);  // labels, buttons, fields, lists, plain containers
std::unique_ptr<CtrlPeer> CreateMenuBarPeer(MenuBar& bar);
// Before GTK opens the window's menu strip from the keyboard (F10).
void PrepareMenusForKeyboard(Ctrl& window);
std::unique_ptr<CtrlPeer> CreateGridPeer(GridCtrl& grid);

}  // namespace ui::gtk3
