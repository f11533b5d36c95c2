// Menus built from Bar descriptions: the window's menu strip (a GtkMenuBar whose
// sub-menus are filled again from their builders every time they open) and
// pop-up menus. Accelerators are only shown: keys reach the menus through the
// model's key dispatch (TopWindow::HotKey), never through GTK accelerators.
#include <deque>
#include <functional>

#include "ui/Bar.h"
#include "ui/gtk3/GtkBackend.h"
#include "ui/gtk3/GtkText.h"
#include "ui/gtk3/KeyMap.h"
#include "ui/gtk3/WidgetPeer.h"

namespace ui::gtk3 {

namespace {

// What a GtkMenu's items run, kept on the menu itself and freed with it.
struct MenuData {
    std::deque<std::function<void()>> actions;
    std::deque<MenuBuilder> builders;
    // Pop-up menus store the chosen action here instead of running it.
    std::function<void()>* chosen = nullptr;
};

constexpr const char* dataKey = "lq-menu-data";
constexpr const char* actionKey = "lq-menu-action";
constexpr const char* builderKey = "lq-menu-builder";

void FillMenu(GtkWidget* menu, const Bar& bar, std::function<void()>* chosen);

void OnItemActivate(GtkMenuItem* item, gpointer chosenPtr) {
    auto* action = static_cast<std::function<void()>*>(g_object_get_data(G_OBJECT(item), actionKey));
    if (!action || !*action)
        return;
    if (chosenPtr) {
        *static_cast<std::function<void()>*>(chosenPtr) = *action;
        return;
    }
    std::function<void()> run = *action;  // the action may rebuild the menu holding it
    run();
}

// A sub-menu of the strip is filled from its builder every time it opens.
void OnSubMenuShow(GtkWidget* menu, gpointer) {
    auto* builder = static_cast<MenuBuilder*>(g_object_get_data(G_OBJECT(menu), builderKey));
    if (builder && *builder)
        FillMenu(menu, Bar::Build(*builder), nullptr);
}

GtkWidget* MakeItem(const MenuEntry& entry) {
    GtkWidget* item = entry.isCheck ? gtk_check_menu_item_new_with_label(ValidUtf8(entry.text).c_str())
                                    : gtk_menu_item_new_with_label(ValidUtf8(entry.text).c_str());
    if (entry.isCheck)
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);
    guint keyval = 0;
    GdkModifierType mods{};
    if (entry.key && KeyToAccelerator(entry.key, keyval, mods))
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), keyval, mods);
    gtk_widget_set_sensitive(item, entry.enabled);
    return item;
}

void FillMenu(GtkWidget* menu, const Bar& bar, std::function<void()>* chosen) {
    GList* old = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* l = old; l; l = l->next)
        gtk_widget_destroy(GTK_WIDGET(l->data));
    g_list_free(old);
    auto* data = new MenuData;
    data->chosen = chosen;
    g_object_set_data_full(G_OBJECT(menu), dataKey, data, [](gpointer p) { delete static_cast<MenuData*>(p); });
    for (const MenuEntry& entry : bar.GetEntries()) {
        GtkWidget* item = nullptr;
        if (entry.type == MenuEntry::Separator && &entry == &bar.GetEntries().front()) {
            // GTK hides a separator item at the top of a menu: this one is a
            // line in an item that the keys and the mouse pass over.
            item = gtk_menu_item_new();
            gtk_container_add(GTK_CONTAINER(item), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
            gtk_widget_show_all(item);
            gtk_widget_set_sensitive(item, FALSE);
            AddStyleClass(item, "lq-separator-row");
        } else if (entry.type == MenuEntry::Separator) {
            item = gtk_separator_menu_item_new();
        } else if (entry.type == MenuEntry::Sub) {
            item = gtk_menu_item_new_with_label(ValidUtf8(entry.text).c_str());
            GtkWidget* sub = gtk_menu_new();
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
            gtk_widget_set_sensitive(item, entry.enabled);
            if (entry.builder)
                FillMenu(sub, Bar::Build(entry.builder), chosen);
        } else {
            item = MakeItem(entry);
            data->actions.push_back(entry.action);
            g_object_set_data(G_OBJECT(item), actionKey, &data->actions.back());
            g_signal_connect(item, "activate", G_CALLBACK(OnItemActivate), chosen);
        }
        gtk_widget_show(item);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
}

// A GtkMenu with the bar's entries; chosen receives the action of the item
// the translator picks (the caller runs it once the menu has closed).
GtkWidget* BuildPopupMenu(const Bar& bar, std::function<void()>* chosen) {
    GtkWidget* menu = gtk_menu_new();
    FillMenu(menu, bar, chosen);
    return menu;
}

// [SECTION] The menu strip

// GTK's strip ignores the release of a click that selected a plain item less
// than half a second before; such an item runs on one ordinary click instead.
gboolean OnPlainItemPress(GtkWidget* item, GdkEventButton* event, gpointer) {
    GtkWidget* strip = gtk_widget_get_parent(item);
    if (event->button != 1 || event->type != GDK_BUTTON_PRESS || !strip ||
        gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(strip)) != nullptr)
        return FALSE;  // another menu of the strip is open: GTK's own tracking goes on
    return TRUE;
}

gboolean OnPlainItemRelease(GtkWidget* item, GdkEventButton* event, gpointer) {
    GtkWidget* strip = gtk_widget_get_parent(item);
    if (event->button != 1 || !strip || gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(strip)) != nullptr)
        return FALSE;
    GtkAllocation a;  // the event's coordinates are the item's own
    gtk_widget_get_allocation(item, &a);
    if (event->x < 0 || event->x >= a.width || event->y < 0 || event->y >= a.height)
        return TRUE;  // released elsewhere: nothing is chosen
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    return TRUE;
}

// A title whose menu would open empty is shown without one (GTK would open a
// blank box): the menus are looked at each time the strip is entered.
class MenuBarPeer : public WidgetPeer {
public:
    explicit MenuBarPeer(MenuBar& bar) : WidgetPeer(bar, gtk_menu_bar_new()), bar(bar) {
        AddStyleClass(widget, "lq-menubar");
        Rebuild();
        Connect(widget, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                    static_cast<MenuBarPeer*>(self)->AttachNonEmptyMenus();
                    return FALSE;
                }));
    }
    ~MenuBarPeer() override { ReleaseTitles(); }
    void StateChanged() override {
        WidgetPeer::StateChanged();
        if (TopTexts() != shownTexts)
            Rebuild();
    }
    void AttachNonEmptyMenus() {
        for (const Title& t : titles) {
            bool empty = Bar::Build(*t.builder).IsEmpty();
            GtkWidget* attached = gtk_menu_item_get_submenu(GTK_MENU_ITEM(t.item));
            if (empty && attached)
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(t.item), nullptr);
            else if (!empty && !attached)
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(t.item), t.menu);
        }
    }

private:
    std::vector<std::string> TopTexts() const {
        std::vector<std::string> texts;
        for (const MenuEntry& entry : bar.GetBar().GetEntries())
            texts.push_back(entry.text);
        return texts;
    }
    struct Title {
        GtkWidget* item;
        GtkWidget* menu;  // one reference of ours: it lives while detached
        MenuBuilder* builder;
    };

    void ReleaseTitles() {
        for (const Title& t : titles) {
            if (!gtk_menu_item_get_submenu(GTK_MENU_ITEM(t.item)))
                gtk_widget_destroy(t.menu);
            g_object_unref(t.menu);
        }
        titles.clear();
    }

    void Rebuild() {
        ReleaseTitles();
        GList* old = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* l = old; l; l = l->next)
            gtk_widget_destroy(GTK_WIDGET(l->data));
        g_list_free(old);
        builders.clear();
        actions.clear();
        for (const MenuEntry& entry : bar.GetBar().GetEntries())
            AddTopEntry(entry);
        shownTexts = TopTexts();
    }
    void AddTopEntry(const MenuEntry& entry) {
        if (entry.type == MenuEntry::Separator)
            return;
        GtkWidget* item = gtk_menu_item_new_with_label(ValidUtf8(entry.text).c_str());
        gtk_widget_set_sensitive(item, entry.enabled);
        if (entry.type == MenuEntry::Sub) {
            GtkWidget* sub = gtk_menu_new();
            builders.push_back(entry.builder);
            g_object_set_data(G_OBJECT(sub), builderKey, &builders.back());
            g_signal_connect(sub, "show", G_CALLBACK(OnSubMenuShow), nullptr);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
            OnSubMenuShow(sub, nullptr);  // filled once now, so the first opening has its size
            titles.push_back({item, GTK_WIDGET(g_object_ref(sub)), &builders.back()});
        } else {
            actions.push_back(entry.action);
            g_object_set_data(G_OBJECT(item), actionKey, &actions.back());
            g_signal_connect(item, "activate", G_CALLBACK(OnItemActivate), nullptr);
            g_signal_connect(item, "button-press-event", G_CALLBACK(OnPlainItemPress), nullptr);
            g_signal_connect(item, "button-release-event", G_CALLBACK(OnPlainItemRelease), nullptr);
        }
        gtk_widget_show(item);
        gtk_menu_shell_append(GTK_MENU_SHELL(widget), item);
    }

    MenuBar& bar;
    std::vector<Title> titles;
    std::deque<MenuBuilder> builders;
    std::deque<std::function<void()>> actions;
    std::vector<std::string> shownTexts;
};

}  // namespace

std::unique_ptr<CtrlPeer> CreateMenuBarPeer(MenuBar& bar) {
    auto peer = std::make_unique<MenuBarPeer>(bar);
    peer->Attach();
    peer->StateChanged();
    return peer;
}

void PrepareMenusForKeyboard(Ctrl& window) {
    for (Ctrl* child : window.GetChildren()) {
        if (auto* peer = dynamic_cast<MenuBarPeer*>(child->GetPeer()))
            peer->AttachNonEmptyMenus();
        else if (!child->IsTopWindow())
            PrepareMenusForKeyboard(*child);
    }
}

void GtkBackend::PopupMenu(const MenuBuilder& builder) {
    std::function<void()> chosen;
    GtkWidget* menu = g_object_ref_sink(BuildPopupMenu(Bar::Build(builder), &chosen));
    bool closed = false;
    gulong handler =
        g_signal_connect(menu, "deactivate",
                         G_CALLBACK(+[](GtkMenuShell*, gpointer flag) { *static_cast<bool*>(flag) = true; }), &closed);
    GdkEvent* trigger = gtk_get_current_event();
    gtk_menu_popup_at_pointer(GTK_MENU(menu), trigger);
    if (trigger)
        gdk_event_free(trigger);
    // The item's action runs only once the menu is gone: it may open a modal window.
    while (!closed && gtk_widget_get_visible(menu))
        gtk_main_iteration();
    g_signal_handler_disconnect(menu, handler);
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    if (chosen)
        chosen();
}

}  // namespace ui::gtk3
