// The grid's view: a GtkGrid holding the surface the shared grid paints on (a
// GtkLayout, so that the in-cell editors, GtkEntry children of the surface,
// are drawn over the painting) and two scroll bars that are always shown.
#include <algorithm>

#include "ui/GridCtrl.h"
#include "ui/gtk3/CairoCanvas.h"
#include "ui/gtk3/GtkBackend.h"
#include "ui/gtk3/KeyMap.h"
#include "ui/gtk3/WidgetPeer.h"

namespace ui::gtk3 {

namespace {

constexpr int wheelRows = 3;  // rows scrolled by one notch of the mouse wheel

// The GtkGrid is the peer's widget. The keyboard focus and the in-cell editors belong to the inner
// surface instead.
class GridPeer : public WidgetPeer {
public:
    explicit GridPeer(GridCtrl& grid);
    GtkWidget* ChildContainer() override { return surface; }
    void StateChanged() override;
    void LayoutChanged() override;
    void Refresh() override;

protected:
    // The keyboard focus is put on the surface, not on the outer GtkGrid.
    GtkWidget* FocusWidget() const override { return surface; }

private:
    void SyncScrollBars();
    Size SurfaceSize() const;
    // The idle callback carries the peer's alive token, so an update queued before the peer was
    // destroyed does nothing.
    struct PendingUpdate {
        std::weak_ptr<bool> alive;
        GridPeer* peer;
    };
    static gboolean OnIdleUpdate(gpointer data);
    bool FocusIsInside() const;
    static gboolean OnDraw(GtkWidget* w, cairo_t* cr, gpointer self);
    static void OnAllocate(GtkWidget* w, GdkRectangle* allocation, gpointer self);
    static gboolean OnButtonPress(GtkWidget* w, GdkEventButton* event, gpointer self);
    static gboolean OnButtonRelease(GtkWidget* w, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget* w, GdkEventMotion* event, gpointer self);
    static gboolean OnScroll(GtkWidget* w, GdkEventScroll* event, gpointer self);
    static void OnScrollBar(GtkAdjustment* adjustment, gpointer self);

    GridCtrl& grid;
    GtkWidget* surface;
    // The step increments given here (16 and 26 pixels) last only until the first SyncScrollBars
    // reconfigures both adjustments.
    GtkAdjustment* hadj;
    GtkAdjustment* vadj;
    // syncing hides the value-changed signals that gtk_adjustment_configure emits. updateQueued
    // keeps at most one idle update pending.
    bool syncing = false;
    bool updateQueued = false;
    // smoothScroll carries the fractional part of smooth-scroll deltas from one event to the next.
    double smoothScroll = 0;
};

GridPeer::GridPeer(GridCtrl& grid)
    : WidgetPeer(grid, gtk_grid_new()), grid(grid), surface(gtk_layout_new(nullptr, nullptr)),
      hadj(gtk_adjustment_new(0, 0, 0, 16, 0, 0)), vadj(gtk_adjustment_new(0, 0, 0, 26, 0, 0)) {
    gtk_widget_set_hexpand(surface, TRUE);
    gtk_widget_set_vexpand(surface, TRUE);
    gtk_widget_set_can_focus(surface, TRUE);
    // The surface has to ask for these events before it can receive them.
    gtk_widget_add_events(surface, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                       GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                       GDK_FOCUS_CHANGE_MASK);
    GtkWidget* vbar = gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, vadj);
    GtkWidget* hbar = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, hadj);
    gtk_grid_attach(GTK_GRID(widget), surface, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(widget), vbar, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(widget), hbar, 0, 1, 1, 1);
    gtk_widget_show_all(widget);
    Connect(surface, "draw", G_CALLBACK(OnDraw));
    Connect(surface, "size-allocate", G_CALLBACK(OnAllocate));
    Connect(surface, "button-press-event", G_CALLBACK(OnButtonPress));
    Connect(surface, "button-release-event", G_CALLBACK(OnButtonRelease));
    Connect(surface, "motion-notify-event", G_CALLBACK(OnMotion));
    Connect(surface, "scroll-event", G_CALLBACK(OnScroll));
    // Both adjustments share one handler, which reads both values every time.
    Connect(hadj, "value-changed", G_CALLBACK(OnScrollBar));
    Connect(vadj, "value-changed", G_CALLBACK(OnScrollBar));
    WatchFocus(surface);
}

void GridPeer::StateChanged() {
    WidgetPeer::StateChanged();
    Refresh();
}

void GridPeer::LayoutChanged() {
    WidgetPeer::LayoutChanged();
    Refresh();
}

void GridPeer::Refresh() {
    gtk_widget_queue_draw(surface);
    if (updateQueued)
        return;
    // Scroll bars are set outside GTK's size allocation (a change made during it is
    // not shown), and the view size is checked then as well.
    updateQueued = true;
    // G_PRIORITY_HIGH_IDLE runs ahead of GTK's own resize and redraw idle work. The destroy notify
    // frees the PendingUpdate once the source is removed, whether or not the peer still exists.
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, OnIdleUpdate, new PendingUpdate{AliveToken(), this},
                    [](gpointer p) { delete static_cast<PendingUpdate*>(p); });
}

Size GridPeer::SurfaceSize() const {
    GtkAllocation a;
    gtk_widget_get_allocation(surface, &a);
    return Size{a.width, a.height};
}

gboolean GridPeer::OnIdleUpdate(gpointer data) {
    auto* update = static_cast<PendingUpdate*>(data);
    if (update->alive.expired())
        return G_SOURCE_REMOVE;
    GridPeer* peer = update->peer;
    // The flag is cleared first, so a Refresh caused by SetViewSize can queue a fresh update.
    peer->updateQueued = false;
    // The model sizes its view by the whole control; the surface is smaller by the scroll bars.
    if (gtk_widget_get_realized(peer->surface) && !(peer->grid.GetViewSize() == peer->SurfaceSize()))
        peer->grid.SetViewSize(peer->SurfaceSize());
    peer->SyncScrollBars();
    return G_SOURCE_REMOVE;
}

void GridPeer::SyncScrollBars() {
    Size total = grid.GetTotalSize();
    Size view = grid.GetViewSize();
    Point scroll = grid.GetScroll();
    int row = grid.GetRowHeight();
    syncing = true;
    // The range's upper bound is at least the view height. The step is one row, and a page is the
    // view less one row, but at least one row. Example: with a view of 260 and rows of 26, a page
    // is 234. With a total height of 100 the upper bound is 260 and the thumb fills the bar.
    gtk_adjustment_configure(vadj, scroll.y, 0, std::max(total.cy, view.cy), row, std::max(view.cy - row, row),
                             view.cy);
    // Horizontally the step is 16 pixels and a page is the whole view width, at least 16.
    gtk_adjustment_configure(hadj, scroll.x, 0, std::max(total.cx, view.cx), 16, std::max(view.cx, 16), view.cx);
    syncing = false;
}

// True when GTK's focus is on the surface or on one of its descendants, such as an in-cell editor.
// A click then does not take the focus away from the editor.
bool GridPeer::FocusIsInside() const {
    GtkWidget* toplevel = gtk_widget_get_toplevel(surface);
    GtkWidget* focus = GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
    return focus && (focus == surface || gtk_widget_is_ancestor(focus, surface));
}

gboolean GridPeer::OnDraw(GtkWidget* w, cairo_t* cr, gpointer self) {
    // GtkLayout draws both its outer window and its scrolled bin window. The grid is painted only
    // for the bin window, so it is painted once.
    if (!gtk_cairo_should_draw_window(cr, gtk_layout_get_bin_window(GTK_LAYOUT(w))))
        return FALSE;
    CairoCanvas canvas(cr, w);
    static_cast<GridPeer*>(self)->grid.Paint(canvas);
    return FALSE;  // GtkLayout then draws the in-cell editors over the cells
}

// The surface's own allocation excludes the scroll bars. Only a real change of size reaches
// SetViewSize.
void GridPeer::OnAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
    auto* peer = static_cast<GridPeer*>(self);
    Size size{allocation->width, allocation->height};
    if (peer->grid.GetViewSize() == size)
        return;
    peer->grid.SetViewSize(size);
}

gboolean GridPeer::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* peer = static_cast<GridPeer*>(self);
    GridCtrl& grid = peer->grid;
    // GTK sends PRESS, PRESS, then 2BUTTON_PRESS for a double click, so LeftDown runs twice before
    // LeftDouble. Coordinates are truncated to whole pixels.
    int x = (int)event->x, y = (int)event->y;
    if (!peer->FocusIsInside())
        gtk_widget_grab_focus(peer->surface);
    if (event->button == 1 && event->type == GDK_BUTTON_PRESS)
        grid.LeftDown(x, y, ModifierBits(event->state));
    else if (event->button == 1 && event->type == GDK_2BUTTON_PRESS)
        grid.LeftDouble(x, y, ModifierBits(event->state));
    else if (event->button == 3 && event->type == GDK_BUTTON_PRESS)
        grid.RightDown(x, y);
    // Returning TRUE for every button keeps the press away from GTK's other handlers.
    return TRUE;
}

gboolean GridPeer::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
    if (event->button == 1)
        static_cast<GridPeer*>(self)->grid.LeftUp((int)event->x, (int)event->y);
    return TRUE;
}

gboolean GridPeer::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
    // Motion counts as a drag only while button 1 is held. FALSE leaves the event to other
    // handlers.
    if (event->state & GDK_BUTTON1_MASK)
        static_cast<GridPeer*>(self)->grid.LeftDrag((int)event->x, (int)event->y);
    return FALSE;
}

gboolean GridPeer::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
    auto* peer = static_cast<GridPeer*>(self);
    int notches = 0;
    if (event->direction == GDK_SCROLL_UP)
        notches = -1;
    else if (event->direction == GDK_SCROLL_DOWN)
        notches = 1;
    else if (event->direction == GDK_SCROLL_SMOOTH) {
        // Example: deltas of 0.4, 0.4 and 0.4 add up to 0.4, 0.8 and 1.2. The third event gives
        // one notch, so MouseWheel(3) is called, and 0.2 is kept. The cast truncates toward zero,
        // so -1.3 gives -1 and keeps -0.3. Horizontal deltas are ignored.
        peer->smoothScroll += event->delta_y;
        notches = (int)peer->smoothScroll;
        peer->smoothScroll -= notches;
    }
    if (notches)
        peer->grid.MouseWheel(notches * wheelRows);
    return TRUE;
}

void GridPeer::OnScrollBar(GtkAdjustment*, gpointer self) {
    auto* peer = static_cast<GridPeer*>(self);
    if (peer->syncing)
        return;
    // Both values are truncated to whole pixels. Refresh then redraws and syncs the bars again
    // with the model's scroll.
    peer->grid.SetScroll((int)gtk_adjustment_get_value(peer->hadj), (int)gtk_adjustment_get_value(peer->vadj));
    peer->Refresh();
}

}  // namespace

// The same build order as the plain control peers: Attach, StateChanged, then AdoptChildren.
std::unique_ptr<CtrlPeer> CreateGridPeer(GridCtrl& grid) {
    auto peer = std::make_unique<GridPeer>(grid);
    peer->Attach();
    peer->StateChanged();
    peer->AdoptChildren();
    return peer;
}

}  // namespace ui::gtk3
