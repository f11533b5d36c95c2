// The menu strip: the bar's entries, with every sub-menu built again from its
// builder each time the strip is clicked, so check marks and shown items
// follow the editor's flags.
#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>

#include "ui/fltk/MenuItems.h"
#include "ui/fltk/Peers.h"

namespace ui::fltk {

namespace {

class FlMenuBar : public Fl_Menu_Bar, public PeerLink {
public:
    FlMenuBar(int x, int y, int w, int h) : Fl_Menu_Bar(x, y, w, h) { box(FL_FLAT_BOX); }
    MenuBar& Model() const { return static_cast<MenuBar&>(peer->GetCtrl()); }

    int handle(int event) override {
        // Accelerators reach the menus only through the editor's key dispatch.
        if (event == FL_SHORTCUT || event == FL_KEYBOARD)
            return 0;
        if (event == FL_PUSH && peer)
            Rebuild();
        return Fl_Menu_Bar::handle(event);
    }

    void Rebuild() {
        items.Build(Model().GetBar());
        menu(items.Items());
        callback(Picked);
    }

private:
    // Runs after the menu has closed; the item's action is copied first, as
    // it may open windows and run loops of its own.
    static void Picked(Fl_Widget* w, void*) {
        FlMenuBar* bar = static_cast<FlMenuBar*>(w);
        if (std::function<void()> action = bar->items.ActionOf(bar->mvalue()))
            action();
    }
    MenuItems items;
};

class MenuBarPeer : public FltkPeer {
public:
    explicit MenuBarPeer(MenuBar& bar) : FltkPeer(bar, NewBar(bar.GetRect())) { Attach(); }
    void StateChanged() override {
        ApplyCommonState();
        static_cast<FlMenuBar*>(widget)->Rebuild();
        widget->redraw();
    }

private:
    static FlMenuBar* NewBar(const Rect& r) {
        Fl_Group::current(nullptr);
        return new FlMenuBar(r.x, r.y, r.cx, r.cy);
    }
};

}  // namespace

std::unique_ptr<CtrlPeer> NewMenuBarPeer(MenuBar& bar) {
    return std::make_unique<MenuBarPeer>(bar);
}

}  // namespace ui::fltk
