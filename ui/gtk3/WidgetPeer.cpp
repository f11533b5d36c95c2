/*
 * Base of the GTK peers: it owns a reference to a native widget standing for a Ctrl, puts it at
 * the control's rectangle in the parent peer's GtkLayout, and mirrors shown, enabled and tip.
 * Handlers go through Connect with the peer as data, so the destructor can disconnect them all.
 * Attach does nothing until the parent has a ChildContainer, and AdoptChildren later attaches the
 * children made before it.
 */
#include "ui/gtk3/WidgetPeer.h"

#include <algorithm>

#include "ui/gtk3/GtkBackend.h"

namespace ui::gtk3 {

// Sinking a floating widget leaves the peer holding one reference, which is dropped in the
// destructor.
WidgetPeer::WidgetPeer(Ctrl& ctrl, GtkWidget* widget) : ctrl(ctrl), widget(widget) { g_object_ref_sink(widget); }

WidgetPeer::~WidgetPeer() {
    // Reset first, so handlers holding a token see the peer as gone before anything is torn down.
    alive.reset();
    for (gpointer object : connected) {
        // Matches on data, so only handlers whose data is this peer are removed.
        g_signal_handlers_disconnect_matched(object, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
        g_object_unref(object);
    }
    // Top-level windows are destroyed; other widgets are only removed from their parent, and the
    // final unref frees them.
    if (GTK_IS_WINDOW(widget))
        gtk_widget_destroy(widget);
    else if (GtkWidget* parent = gtk_widget_get_parent(widget))
        gtk_container_remove(GTK_CONTAINER(parent), widget);
    g_object_unref(widget);
}

WidgetPeer* WidgetPeer::Of(const Ctrl* ctrl) { return ctrl ? dynamic_cast<WidgetPeer*>(ctrl->GetPeer()) : nullptr; }

void WidgetPeer::Connect(gpointer object, const char* signal, GCallback handler, bool after) {
    g_signal_connect_data(object, signal, handler, this, nullptr, after ? G_CONNECT_AFTER : GConnectFlags(0));
    connected.push_back(g_object_ref(object));
}

void WidgetPeer::WatchFocus(GtkWidget* w) {
    Connect(w, "focus-in-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                Backend().NativeFocusIn(static_cast<WidgetPeer*>(self)->ctrl);
                return FALSE;
            }));
}

void WidgetPeer::Attach() {
    WidgetPeer* parent = Of(ctrl.GetParent());
    GtkWidget* layout = parent ? parent->ChildContainer() : nullptr;
    // Without a parent container, or when already attached, nothing happens, so each widget is put
    // only once.
    if (!layout || container)
        return;
    container = layout;
    Rect r = ctrl.GetRect();
    gtk_layout_put(GTK_LAYOUT(container), widget, r.x, r.y);
    // Negative sizes become 0, since -1 would ask GTK for the natural size.
    gtk_widget_set_size_request(widget, std::max(r.cx, 0), std::max(r.cy, 0));
}

void WidgetPeer::AdoptChildren() {
    for (Ctrl* child : ctrl.GetChildren())
        if (WidgetPeer* peer = Of(child); peer && !peer->container)
            peer->Attach();
}

void WidgetPeer::StateChanged() {
    gtk_widget_set_visible(widget, ctrl.IsShown());
    gtk_widget_set_sensitive(widget, ctrl.IsEnabled());
    const std::string& tip = ctrl.GetTip();
    gtk_widget_set_tooltip_text(widget, tip.empty() ? nullptr : tip.c_str());
}

void WidgetPeer::LayoutChanged() {
    if (!container)
        return;
    Rect r = ctrl.GetRect();
    int x = 0, y = 0, cx = 0, cy = 0;
    gtk_container_child_get(GTK_CONTAINER(container), widget, "x", &x, "y", &y, nullptr);
    gtk_widget_get_size_request(widget, &cx, &cy);
    // The current position and size request are compared first, so an unchanged rectangle causes
    // no move or new size request.
    if (x != r.x || y != r.y)
        gtk_layout_move(GTK_LAYOUT(container), widget, r.x, r.y);
    if (cx != std::max(r.cx, 0) || cy != std::max(r.cy, 0))
        gtk_widget_set_size_request(widget, std::max(r.cx, 0), std::max(r.cy, 0));
}

void WidgetPeer::TakeFocus() {
    GtkWidget* w = FocusWidget();
    if (!w)
        return;
    GtkBackend& backend = Backend();
    // movingFocus is raised during the grab and then set back to its prior value, so a nested
    // TakeFocus does not clear it early.
    bool was = backend.movingFocus;
    backend.movingFocus = true;
    gtk_widget_grab_focus(w);
    backend.movingFocus = was;
}

}  // namespace ui::gtk3
