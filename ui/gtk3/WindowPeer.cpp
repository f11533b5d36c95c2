// A top window: a GtkWindow whose only child is a GtkLayout that places the
// window's controls at their model rectangles. Keys arriving at the window go
// to the focused GTK widget first, then through the model's key dispatch.
#include "ui/gtk3/GtkBackend.h"
#include "ui/gtk3/KeyMap.h"
#include "ui/gtk3/WidgetPeer.h"

namespace ui::gtk3 {

namespace {

class WindowPeer : public WidgetPeer {
public:
    explicit WindowPeer(TopWindow& window);
    ~WindowPeer() override;
    GtkWidget* ChildContainer() override { return layout; }
    void StateChanged() override;
    void LayoutChanged() override;
    void Refresh() override { gtk_widget_queue_draw(layout); }
    void TakeFocus() override { gtk_window_present(GTK_WINDOW(widget)); }

private:
    GtkWindow* Gtk() const { return GTK_WINDOW(widget); }
    void ApplyDecoration();
    void PlaceOnScreen();
    static gboolean OnKey(GtkWidget* w, GdkEventKey* event, gpointer self);
    static gboolean OnConfigure(GtkWidget* w, GdkEventConfigure* event, gpointer self);
    static gboolean OnDelete(GtkWidget* w, GdkEvent* event, gpointer self);

    TopWindow& window;
    GtkWidget* layout;
    Rect configured;  // the rectangle GTK last reported; the model's equal rect needs no move
};

WindowPeer::WindowPeer(TopWindow& window)
    : WidgetPeer(window, gtk_window_new(GTK_WINDOW_TOPLEVEL)), window(window),
      layout(gtk_layout_new(nullptr, nullptr)) {
    gtk_container_add(GTK_CONTAINER(widget), layout);
    gtk_widget_show(layout);
    gtk_widget_add_events(widget, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_STRUCTURE_MASK);
    if (GtkWindow* owner = Backend().OwnerWindow())
        gtk_window_set_transient_for(Gtk(), owner);
    ApplyDecoration();
    PlaceOnScreen();
    Connect(widget, "key-press-event", G_CALLBACK(OnKey));
    Connect(widget, "key-release-event", G_CALLBACK(OnKey));
    Connect(widget, "configure-event", G_CALLBACK(OnConfigure));
    Connect(widget, "delete-event", G_CALLBACK(OnDelete));
    Connect(widget, "focus-in-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                TopWindow::Activate(&static_cast<WindowPeer*>(self)->window);
                return FALSE;
            }));
    Backend().WindowOpened(this);
    AdoptChildren();
    gtk_widget_set_visible(widget, window.IsShown());
}

WindowPeer::~WindowPeer() { Backend().WindowClosed(this); }

void WindowPeer::ApplyDecoration() {
    gtk_window_set_title(Gtk(), window.GetTitle().c_str());
    GList* icons = nullptr;
    for (const Image* image : {&window.GetIcon(), &window.GetLargeIcon()})
        if (GdkPixbuf* pixbuf = PixbufFromImage(*image))
            icons = g_list_append(icons, pixbuf);
    gtk_window_set_icon_list(Gtk(), icons);
    g_list_free_full(icons, g_object_unref);
    gtk_window_set_resizable(Gtk(), window.IsSizeable());
    Size min = window.GetMinSize();
    GdkGeometry hints{};
    hints.min_width = min.cx;
    hints.min_height = min.cy;
    gtk_window_set_geometry_hints(Gtk(), nullptr, &hints, GDK_HINT_MIN_SIZE);
}

void WindowPeer::PlaceOnScreen() {
    Rect r = window.GetRect();
    configured = r;
    gtk_window_set_default_size(Gtk(), r.cx, r.cy);
    gtk_window_resize(Gtk(), r.cx, r.cy);
    // A fixed size needs the content to ask for it: GTK shrinks fixed windows to their request.
    if (!window.IsSizeable())
        gtk_widget_set_size_request(layout, r.cx, r.cy);
    if (r.x == 0 && r.y == 0 && gtk_window_get_transient_for(Gtk()))
        gtk_window_set_position(Gtk(), GTK_WIN_POS_CENTER_ON_PARENT);
    else
        gtk_window_move(Gtk(), r.x, r.y);
}

void WindowPeer::StateChanged() {
    ApplyDecoration();
    gtk_widget_set_sensitive(layout, window.IsEnabled());
    gtk_widget_set_visible(widget, window.IsShown());
}

void WindowPeer::LayoutChanged() {
    Rect r = window.GetRect();
    if (r == configured)
        return;
    configured = r;
    gtk_window_move(Gtk(), r.x, r.y);
    gtk_window_resize(Gtk(), r.cx, r.cy);
    if (!window.IsSizeable())
        gtk_widget_set_size_request(layout, r.cx, r.cy);
}

gboolean WindowPeer::OnKey(GtkWidget* w, GdkEventKey* event, gpointer self) {
    // While the menu strip is open from the keyboard (F10) GTK offers its keys
    // to the window first: they belong to the menus.
    if (GtkWidget* grab = gtk_grab_get_current(); grab && GTK_IS_MENU_SHELL(grab))
        return FALSE;
    // The focused widget (an entry's typing, a button's space) comes first.
    if (gtk_window_propagate_key_event(GTK_WINDOW(w), event))
        return TRUE;
    dword key = TranslateKey(event->keyval, event->state, event->type == GDK_KEY_RELEASE);
    if (!key)
        return FALSE;
    auto* peer = static_cast<WindowPeer*>(self);
    if (!peer->window.IsEnabled())
        return TRUE;  // a modal window of ours is running
    // The window GTK gave the key to is the one the model dispatches in.
    Ctrl* focus = Ctrl::GetFocusCtrl();
    if (focus && focus->GetTopWindow() != &peer->window)
        Ctrl::FocusChanged(nullptr);
    TopWindow::Activate(&peer->window);
    if (DispatchKey(key, 1))
        return TRUE;
    if (key == K_F1 + 9)
        PrepareMenusForKeyboard(peer->window);  // GTK's F10 opens the strip next
    return FALSE;
}

gboolean WindowPeer::OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
    auto* peer = static_cast<WindowPeer*>(self);
    Rect r{event->x, event->y, event->width, event->height};
    if (r == peer->configured && peer->window.GetRect() == r)
        return FALSE;
    peer->configured = r;
    peer->window.PeerResized(r.x, r.y, r.cx, r.cy);  // re-places the children
    return FALSE;
}

gboolean WindowPeer::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<WindowPeer*>(self)->window.CloseBox();
    return TRUE;  // the model decides whether the window closes
}

}  // namespace

void GtkBackend::RunLoop(TopWindow& window) {
    WidgetPeer* peer = WidgetPeer::Of(&window);
    std::vector<GtkWidget*> disabled = DisableWindows(peer ? peer->Widget() : nullptr);
    while (!window.IsLoopBroken())
        gtk_main_iteration();
    EnableWindows(disabled);
}

std::unique_ptr<CtrlPeer> CreateWindowPeer(TopWindow& window) { return std::make_unique<WindowPeer>(window); }

}  // namespace ui::gtk3
