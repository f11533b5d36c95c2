// The entry grid's surface: a widget that lets the shared grid view paint the
// visible rows through an FlCanvas, two scroll bars that are always shown, and
// the in-cell editors (the grid's EditField children) placed over the cells.
#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "ui/GridCtrl.h"
#include "ui/fltk/FlCanvas.h"
#include "ui/fltk/KeyMap.h"
#include "ui/fltk/WidgetPeer.h"

namespace ui::fltk {

namespace {

// Rows scrolled by one notch of the mouse wheel.
constexpr int WheelRows = 3;

class GridPeer;

class FlGridSurface : public Fl_Widget {
public:
    FlGridSurface(GridCtrl& grid) : Fl_Widget(0, 0, 1, 1), grid(grid) {}
    void draw() override;
    int handle(int event) override;
    GridPeer* owner = nullptr;

private:
    GridCtrl& grid;
};

class FlGridGroup : public Fl_Group, public PeerLink {
public:
    FlGridGroup(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {}
    int handle(int event) override {
        // Keys go on to the window, which hands them to the editor's dispatcher;
        // FLTK's own arrow and Tab navigation inside the group is not wanted.
        if (event == FL_KEYBOARD || event == FL_SHORTCUT || event == FL_KEYUP)
            return 0;
        return Fl_Group::handle(event);
    }
    void resize(int x, int y, int w, int h) override;
    void draw() override {
        Fl_Group::draw();
        // the square where the two scroll bars meet
        int sb = Fl::scrollbar_size();
        fl_rectf(x() + w() - sb, y() + h() - sb, sb, sb, FL_BACKGROUND_COLOR);
    }
};

class GridPeer : public WidgetPeer {
public:
    explicit GridPeer(GridCtrl& grid) : WidgetPeer(grid, NewGroup(grid.GetRect())), grid(grid) {
        FlGridGroup* group = Group();
        group->begin();
        surface = new FlGridSurface(grid);
        surface->owner = this;
        vbar = new Fl_Scrollbar(0, 0, 1, 1);
        hbar = new Fl_Scrollbar(0, 0, 1, 1);
        hbar->type(FL_HORIZONTAL);
        vbar->callback(Scrolled, this);
        hbar->callback(Scrolled, this);
        group->end();
        Fl_Group::current(nullptr);
        Attach();
    }
    ~GridPeer() override {
        surface->owner = nullptr;
        ReleaseForeignChildren(Group(), this);
    }

    Fl_Group* ChildContainer() override { return Group(); }

    void StateChanged() override {
        ApplyCommonState();
        Refresh();
    }
    void Place() override {
        WidgetPeer::Place();
        LayoutInside();
    }
    void LayoutChanged() override {
        Place();
        PlaceChildren(grid);
    }
    void Refresh() override {
        SyncScrollBars();
        widget->redraw();  // the whole group: the editors lie over the surface
    }
    Fl_Widget* FocusWidget() override { return surface; }

    Size SurfaceSize() const {
        int sb = Fl::scrollbar_size();
        return Size{std::max(Group()->w() - sb, 0), std::max(Group()->h() - sb, 0)};
    }

    // Places the surface and the bars in the group and tells the grid its view size.
    void LayoutInside() {
        FlGridGroup* g = Group();
        int sb = Fl::scrollbar_size();
        Size view = SurfaceSize();
        surface->resize(g->x(), g->y(), view.cx, view.cy);
        vbar->resize(g->x() + view.cx, g->y(), sb, view.cy);
        hbar->resize(g->x(), g->y() + view.cy, view.cx, sb);
        if (!(grid.GetViewSize() == view))
            grid.SetViewSize(view);
        SyncScrollBars();
    }

    void SyncScrollBars() {
        Size total = grid.GetTotalSize(), view = grid.GetViewSize();
        Point scroll = grid.GetScroll();
        vbar->value(scroll.y, view.cy, 0, std::max(total.cy, view.cy));
        hbar->value(scroll.x, view.cx, 0, std::max(total.cx, view.cx));
        vbar->linesize(grid.GetRowHeight());
        hbar->linesize(grid.GetRowHeight());
    }

    void SurfaceFocused() { NativeFocus(); }

private:
    FlGridGroup* Group() const { return static_cast<FlGridGroup*>(widget); }
    static FlGridGroup* NewGroup(const Rect& r) {
        Fl_Group::current(nullptr);
        auto* group = new FlGridGroup(r.x, r.y, std::max(r.cx, 1), std::max(r.cy, 1));
        group->end();
        return group;
    }
    static void Scrolled(Fl_Widget*, void* data) {
        GridPeer* self = static_cast<GridPeer*>(data);
        self->grid.SetScroll(self->hbar->value(), self->vbar->value());
        self->Refresh();
    }

    GridCtrl& grid;
    FlGridSurface* surface = nullptr;
    Fl_Scrollbar* vbar = nullptr;
    Fl_Scrollbar* hbar = nullptr;
};

void FlGridGroup::resize(int x, int y, int w, int h) {
    // Not Fl_Group::resize: the children are placed by LayoutInside and by
    // their controls' rectangles, never scaled.
    Fl_Widget::resize(x, y, w, h);
    if (peer)
        static_cast<GridPeer*>(peer)->LayoutInside();
}

void FlGridSurface::draw() {
    fl_push_clip(x(), y(), w(), h());
    FlCanvas canvas(x(), y());
    grid.Paint(canvas);
    fl_pop_clip();
}

int FlGridSurface::handle(int event) {
    if (!owner)
        return 0;
    int mx = Fl::event_x() - x(), my = Fl::event_y() - y();
    bool left = Fl::event_button() == FL_LEFT_MOUSE;
    switch (event) {
    case FL_PUSH:
        // An in-cell editor keeps the focus while the grid handles the click.
        if (!parent()->contains(Fl::focus()))
            take_focus();
        if (left)
            grid.LeftDown(mx, my, ModifierBits(Fl::event_state()));
        // the second press of a double click is a press of its own as well
        if (left && Fl::event_clicks() > 0 && owner)
            grid.LeftDouble(mx, my, ModifierBits(Fl::event_state()));
        else if (Fl::event_button() == FL_RIGHT_MOUSE)
            grid.RightDown(mx, my);
        return 1;
    case FL_DRAG:
        if (Fl::event_state() & FL_BUTTON1)
            grid.LeftDrag(mx, my);
        return 1;
    case FL_RELEASE:
        if (left)
            grid.LeftUp(mx, my);
        return 1;
    case FL_MOUSEWHEEL:
        if (Fl::event_dy() != 0)
            grid.MouseWheel(Fl::event_dy() * WheelRows);
        return 1;
    case FL_FOCUS:
        owner->SurfaceFocused();
        parent()->redraw();
        return 1;
    case FL_UNFOCUS: parent()->redraw(); return 1;
    case FL_ENTER:
    case FL_MOVE:
    case FL_LEAVE: return 1;
    default: return 0;
    }
}

}  // namespace

std::unique_ptr<CtrlPeer> CreateGridPeer(GridCtrl& grid) { return std::make_unique<GridPeer>(grid); }

}  // namespace ui::fltk
