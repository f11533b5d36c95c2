// Without a window manager nobody gives a window the keyboard focus: a window
// that opens would not get it, nor one clicked into. The program does it then
// itself, for every window it shows (its own, choosers, message boxes): a
// window takes the focus when it appears (unless it is one that takes no input,
// such as the progress window) and when it is clicked, or, while a
// modal chooser or message box holds the input, that one comes back on top.
#include <gdk/gdkx.h>

#include <cstring>

#include "ui/gtk3/GtkBackend.h"

namespace ui::gtk3 {

namespace {

bool HasWindowManager(GdkWindow* window) {
    GdkScreen* screen = gdk_window_get_screen(window);
    return !GDK_IS_X11_SCREEN(screen) || std::strcmp(gdk_x11_screen_get_window_manager_name(screen), "unknown") != 0;
}

// The top-level window an event on window belongs to; null for menus and tips.
GdkWindow* TopLevelOf(GdkWindow* window) {
    GdkWindow* top = window ? gdk_window_get_toplevel(window) : nullptr;
    return top && gdk_window_get_window_type(top) == GDK_WINDOW_TOPLEVEL ? top : nullptr;
}

void Focus(GdkWindow* top, guint32 time) {
    if (top && gdk_window_is_visible(top) && !HasWindowManager(top))
        gdk_window_focus(top, time);
}

// A window blocked by a modal loop of ours (insensitive) gives its click to
// the window that takes the input: a visible, sensitive one made for it.
GdkWindow* InputTakerFor(GdkWindow* top) {
    gpointer data = nullptr;
    gdk_window_get_user_data(top, &data);
    GtkWidget* clicked = GTK_IS_WINDOW(data) ? GTK_WIDGET(data) : nullptr;
    if (!clicked || gtk_widget_get_sensitive(clicked))
        return top;
    GdkWindow* taker = top;
    GList* windows = gtk_window_list_toplevels();
    for (GList* l = windows; l; l = l->next) {
        GtkWindow* w = GTK_WINDOW(l->data);
        if (gtk_window_get_transient_for(w) == GTK_WINDOW(clicked) && gtk_widget_get_visible(GTK_WIDGET(w)) &&
            gtk_widget_get_sensitive(GTK_WIDGET(w)) && gtk_widget_get_window(GTK_WIDGET(w)))
            taker = gtk_widget_get_window(GTK_WIDGET(w));
    }
    g_list_free(windows);
    return taker;
}

void OnEvent(GdkEvent* event, gpointer) {
    if (event->type == GDK_MAP && event->any.window &&
        gdk_window_get_toplevel(event->any.window) == event->any.window) {
        gpointer data = nullptr;
        gdk_window_get_user_data(event->any.window, &data);
        if (!GTK_IS_WINDOW(data) || gtk_window_get_focus_on_map(GTK_WINDOW(data)))
            Focus(TopLevelOf(event->any.window), GDK_CURRENT_TIME);
    } else if (event->type == GDK_BUTTON_PRESS) {
        GtkWidget* grab = gtk_grab_get_current();
        GdkWindow* modal = grab ? TopLevelOf(gtk_widget_get_window(gtk_widget_get_toplevel(grab))) : nullptr;
        GdkWindow* top = TopLevelOf(event->any.window);
        Focus(modal ? modal : top ? InputTakerFor(top) : nullptr, event->button.time);
    }
    gtk_main_do_event(event);
}

}  // namespace

void InstallWindowFocus() { gdk_event_handler_set(OnEvent, nullptr, nullptr); }

}  // namespace ui::gtk3
