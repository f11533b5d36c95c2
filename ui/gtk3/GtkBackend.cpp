// The GTK3 backend of the ui layer.
//
// Does:
//   - top windows (GtkWindow over a GtkLayout that places the children at their
//     model rectangles), title, icons, minimum size, resizing, close box;
//   - labels, buttons (WhenPush on press), edit fields, drop lists, the menu strip
//     (sub-menus rebuilt from their builders each time they open; a title whose
//     menu would be empty opens none; a plain title runs on one click), pop-up menus;
//   - the grid's surface (cairo + Pango), its scroll bars and in-cell editors;
//   - keys: the focused GTK widget first, then ui::DispatchKey; focus follows GTK;
//   - nested modal loops, message boxes, the file chooser, the progress window,
//     work area, clipboard text.
// Does not yet:
//   - input-method pre-edit in the grid surface itself (the in-cell editors have it);
//   - a minimise/maximise box distinction (GTK only knows resizable or not);
//   - more than one file chosen at once.

#include "ui/gtk3/GtkBackend.h"

#include "ui/Bar.h"
#include "ui/GridCtrl.h"
#include "ui/Widgets.h"
#include "ui/gtk3/WidgetPeer.h"

namespace ui::gtk3 {

namespace {

GtkBackend* current = nullptr;

// Lets the layouts' pixel sizes hold: GTK's theme gives entries, buttons and
// menus minimum sizes larger than the rows and strips they are placed in.
constexpr const char* styleSheet = R"(
.lq-entry { min-height: 0; padding-top: 0; padding-bottom: 0; padding-left: 4px; padding-right: 4px; }
.lq-cell-entry { border-radius: 0; }
.lq-button { min-height: 0; min-width: 0; padding: 0; }
.lq-combo button { min-height: 0; padding-top: 0; padding-bottom: 0; }
.lq-menubar { min-height: 0; padding: 0; }
.lq-menubar > menuitem { min-height: 0; padding: 1px 8px; }
.lq-separator-row { min-height: 0; padding-top: 3px; padding-bottom: 3px; }
)";

}  // namespace

GtkBackend& Backend() { return *current; }

GtkBackend::GtkBackend() { current = this; }

GtkBackend::~GtkBackend() {
    if (current == this)
        current = nullptr;
}

std::unique_ptr<CtrlPeer> GtkBackend::CreatePeer(Ctrl& ctrl) {
    if (auto* window = dynamic_cast<TopWindow*>(&ctrl))
        return CreateWindowPeer(*window);
    if (auto* bar = dynamic_cast<MenuBar*>(&ctrl))
        return CreateMenuBarPeer(*bar);
    if (auto* grid = dynamic_cast<GridCtrl*>(&ctrl))
        return CreateGridPeer(*grid);
    return CreateControlPeer(ctrl);
}

void GtkBackend::PumpEvents() {
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

void GtkBackend::NativeFocusIn(Ctrl& ctrl) {
    if (movingFocus || Ctrl::GetFocusCtrl() == &ctrl)
        return;
    Ctrl::FocusChanged(&ctrl);
}

// [SECTION] Windows

void GtkBackend::WindowOpened(WidgetPeer* peer) { windows.push_back(peer); }

void GtkBackend::WindowClosed(WidgetPeer* peer) {
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i] == peer) {
            windows.erase(windows.begin() + (long)i);
            break;
        }
}

GtkWindow* GtkBackend::OwnerWindow() const {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        GtkWidget* w = (*it)->Widget();
        if (gtk_widget_get_visible(w))
            return GTK_WINDOW(w);
    }
    return nullptr;
}

std::vector<GtkWidget*> GtkBackend::DisableWindows(GtkWidget* except) {
    std::vector<GtkWidget*> disabled;
    for (WidgetPeer* peer : windows) {
        GtkWidget* w = peer->Widget();
        if (w != except && gtk_widget_get_sensitive(w)) {
            gtk_widget_set_sensitive(w, FALSE);
            disabled.push_back(GTK_WIDGET(g_object_ref(w)));
        }
    }
    return disabled;
}

void GtkBackend::EnableWindows(const std::vector<GtkWidget*>& disabled) {
    for (GtkWidget* w : disabled) {
        gtk_widget_set_sensitive(w, TRUE);
        g_object_unref(w);
    }
}

void GtkBackend::CloseAllWindows() {
    while (!windows.empty()) {
        WidgetPeer* peer = windows.back();
        auto* window = dynamic_cast<TopWindow*>(&peer->GetCtrl());
        size_t before = windows.size();
        if (window)
            window->Close();
        if (windows.size() == before)  // the model kept it open: drop it from the list
            windows.pop_back();
    }
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l; l = l->next)
        if (gtk_widget_get_visible(GTK_WIDGET(l->data)))
            gtk_widget_hide(GTK_WIDGET(l->data));
    g_list_free(toplevels);
    PumpEvents();
}

// [SECTION] Screen and clipboard

Rect GtkBackend::GetWorkArea(Point p) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = nullptr;
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n && !monitor; ++i) {
        GdkRectangle g;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &g);
        if (p.x >= g.x && p.x < g.x + g.width && p.y >= g.y && p.y < g.y + g.height)
            monitor = gdk_display_get_monitor(display, i);
    }
    if (!monitor)
        monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return Rect{0, 0, 1024, 768};
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return Rect{area.x, area.y, area.width, area.height};
}

void GtkBackend::SetClipboard(const std::string& text) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, text.data(), (gint)text.size());
    gtk_clipboard_store(clipboard);
}

std::string GtkBackend::GetClipboard() {
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// [SECTION] Helpers

GdkPixbuf* PixbufFromImage(const Image& image) {
    if (image.IsEmpty() || image.pixels.size() < size_t(image.cx) * size_t(image.cy))
        return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.cx, image.cy);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < image.cy; ++y) {
        guchar* row = pixels + y * stride;
        for (int x = 0; x < image.cx; ++x) {
            uint32_t argb = image.pixels[size_t(y) * image.cx + x];
            row[4 * x + 0] = (argb >> 16) & 0xFF;
            row[4 * x + 1] = (argb >> 8) & 0xFF;
            row[4 * x + 2] = argb & 0xFF;
            row[4 * x + 3] = (argb >> 24) & 0xFF;
        }
    }
    return pixbuf;
}

void AddStyleClass(GtkWidget* widget, const char* name) {
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), name);
}

void InstallStyleSheet() {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, styleSheet, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

}  // namespace ui::gtk3
