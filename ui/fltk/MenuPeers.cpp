// Menus built from Bar descriptions: the menu strip (the bar's entries, with
// every sub-menu built again from its builder each time the strip is clicked,
// so check marks and shown items follow the editor's flags) and pop-up menus.
#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>

#include "ui/Bar.h"
#include "ui/fltk/FltkBackend.h"
#include "ui/fltk/MenuItems.h"
#include "ui/fltk/WidgetPeer.h"

namespace ui::fltk {

namespace {

// FLTK's own strip tracking would keep the keyboard on the strip when a title
// is clicked (Up then does nothing); each sub-menu is opened as a drop-down of
// its own instead, so that Up goes to its last item and Down to its first.
class FlMenuBar : public Fl_Menu_Bar, public PeerLink {
public:
    FlMenuBar(int x, int y, int w, int h) : Fl_Menu_Bar(x, y, w, h) { box(FL_FLAT_BOX); }
    MenuBar& Model() const { return static_cast<MenuBar&>(peer->GetCtrl()); }

    int handle(int event) override {
        // Accelerators reach the menus only through the editor's key dispatch.
        if (event == FL_SHORTCUT || event == FL_KEYBOARD || event == FL_KEYUP)
            return 0;
        if (!peer)
            return Fl_Menu_Bar::handle(event);
        if (event == FL_PUSH) {
            Rebuild();
            OpenTitleAt(Fl::event_x());
        }
        return 1;
    }

    void draw() override {
        Fl_Menu_Bar::draw();
        int x, w;
        if (const Fl_Menu_Item* title = TitleSpan(openTitle, x, w))
            title->draw(x, y(), w, h(), this, 1);
    }

    void Rebuild() {
        items.Build(Model().GetBar());
        menu(items.Items());
    }

private:
    // The title at index i of the strip and where it lies, as the strip draws it.
    const Fl_Menu_Item* TitleSpan(int i, int& x, int& w) const {
        x = this->x() + 6;
        int index = 0;
        for (const Fl_Menu_Item* m = menu(); i >= 0 && m && m->text; m = m->next(), index++) {
            w = m->measure(nullptr, this) + 16;
            if (index == i)
                return m;
            x += w;
        }
        return nullptr;
    }

public:
    // F10: the first title's menu opens as a click opens it; Down reaches its first item.
    void OpenFirstByKey() {
        Rebuild();
        int x, w;
        if (TitleSpan(0, x, w))
            OpenTitle(0, x, w);
    }

private:
    void OpenTitleAt(int mouseX) {
        int x, w;
        for (int i = 0; TitleSpan(i, x, w); i++) {
            if (mouseX >= x && mouseX < x + w) {
                OpenTitle(i, x, w);
                return;
            }
        }
    }

    void OpenTitle(int i, int x, int w) {
        const Fl_Menu_Item* title = TitleSpan(i, x, w);
        if (!title || !title->active())
            return;
        if (title->submenu() && !(title + 1)->text)
            return;  // an empty menu opens nothing
        const Fl_Menu_Item* picked = title;
        if (title->submenu()) {
            openTitle = i;
            redraw();
            picked =
                (title + 1)->pulldown(x, y(), w, h(), nullptr, this);  // inline sub-menu: its items follow the title
            openTitle = -1;
            redraw();
        }
        // The menu has closed; the action may open windows and run loops of
        // its own, so it is copied out of the array first.
        if (std::function<void()> action = items.ActionOf(picked))
            action();
    }

    MenuItems items;
    int openTitle = -1;
};

class MenuBarPeer : public WidgetPeer {
public:
    explicit MenuBarPeer(MenuBar& bar) : WidgetPeer(bar, NewBar(bar.GetRect())) { Attach(); }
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

std::unique_ptr<CtrlPeer> CreateMenuBarPeer(MenuBar& bar) { return std::make_unique<MenuBarPeer>(bar); }

bool OpenMenuByKey(Fl_Group* window) {
    for (int i = 0; i < window->children(); i++) {
        auto* bar = dynamic_cast<FlMenuBar*>(window->child(i));
        if (bar && bar->visible() && bar->active()) {
            bar->OpenFirstByKey();
            return true;
        }
    }
    return false;
}

void FltkBackend::PopupMenu(const MenuBuilder& builder) {
    MenuItems items;
    items.Build(Bar::Build(builder));
    if (items.IsEmpty())
        return;
    const Fl_Menu_Item* picked = items.Items()->popup(Fl::event_x(), Fl::event_y());
    // The menu has closed: the action may open windows of its own.
    if (std::function<void()> action = items.ActionOf(picked))
        action();
}

}  // namespace ui::fltk
