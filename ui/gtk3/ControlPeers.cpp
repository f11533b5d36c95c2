// Peers of the plain controls: Label (GtkLabel), Button (GtkButton),
// EditField (GtkEntry), DropList (GtkComboBoxText) and plain containers (GtkLayout).
#include <string>
#include <vector>

#include "ui/GridCtrl.h"
#include "ui/Widgets.h"
#include "ui/gtk3/GtkBackend.h"
#include "ui/gtk3/GtkText.h"
#include "ui/gtk3/WidgetPeer.h"

namespace ui::gtk3 {

namespace {

// [SECTION] Label

class LabelPeer : public WidgetPeer {
public:
    // Left alignment keeps the text at the start of the label. End ellipsizing lets the label be
    // placed narrower than its text, which then ends in an ellipsis.
    explicit LabelPeer(Label& label) : WidgetPeer(label, gtk_label_new(nullptr)), label(label) {
        gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
        gtk_label_set_ellipsize(GTK_LABEL(widget), PANGO_ELLIPSIZE_END);
    }
    void StateChanged() override {
        WidgetPeer::StateChanged();
        // The model's text is made valid UTF-8 before it is compared, so it matches what GTK
        // holds. The label is set only when the text differs, not on every state change.
        std::string text = ValidUtf8(label.GetText());
        if (text != gtk_label_get_text(GTK_LABEL(widget)))
            gtk_label_set_text(GTK_LABEL(widget), text.c_str());
    }

private:
    Label& label;
};

// [SECTION] Button: WhenPush fires as the mouse button or the space bar goes
// down on it, WhenAction when GTK reports the click (released over the button).

class ButtonPeer : public WidgetPeer {
public:
    // Presses of mouse button 1 and the space bar go to Press, so WhenPush runs as the button goes
    // down. GTK's "clicked" signal later calls Release.
    explicit ButtonPeer(Button& button) : WidgetPeer(button, gtk_button_new()), button(button) {
        AddStyleClass(widget, "lq-button");
        Connect(widget, "button-press-event", G_CALLBACK(OnPress));
        Connect(widget, "key-press-event", G_CALLBACK(OnKeyPress));
        Connect(widget, "clicked", G_CALLBACK(OnClicked));
        WatchFocus(widget);
    }
    void StateChanged() override {
        WidgetPeer::StateChanged();
        // Focus on click follows the model's wish for focus, so a button that does not want the
        // focus does not take it when clicked either.
        gtk_widget_set_can_focus(widget, button.IsWantFocus());
        gtk_widget_set_focus_on_click(widget, button.IsWantFocus());
        UpdateContent();
    }

private:
    void UpdateContent() {
        const Image& image = button.GetImage();
        // shownImage holds the image on display. The GtkImage is rebuilt only when the pixel data
        // or the width changes.
        if (image.pixels != shownImage.pixels || image.cx != shownImage.cx) {
            shownImage = image;
            GdkPixbuf* pixbuf = PixbufFromImage(image);
            // gtk_image_new_from_pixbuf takes its own reference, so the reference that
            // PixbufFromImage handed over is dropped right after.
            gtk_button_set_image(GTK_BUTTON(widget), pixbuf ? gtk_image_new_from_pixbuf(pixbuf) : nullptr);
            gtk_button_set_always_show_image(GTK_BUTTON(widget), pixbuf != nullptr);
            if (pixbuf)
                g_object_unref(pixbuf);
        }
        // A button with an image is drawn without relief; a button without one keeps the normal
        // frame.
        gtk_button_set_relief(GTK_BUTTON(widget), image.IsEmpty() ? GTK_RELIEF_NORMAL : GTK_RELIEF_NONE);
        const std::string& label = button.GetLabel();
        const gchar* shown = gtk_button_get_label(GTK_BUTTON(widget));
        // GTK reports no label as null, which is compared as "". An empty label is set as null
        // rather than as an empty string.
        if (label != (shown ? shown : ""))
            gtk_button_set_label(GTK_BUTTON(widget), label.empty() ? nullptr : ValidUtf8(label).c_str());
    }
    static gboolean OnPress(GtkWidget*, GdkEventButton* event, gpointer self) {
        // Only a single press of the first button pushes. The GDK_2BUTTON_PRESS of a double click
        // and other buttons go on to GTK untouched.
        if (event->button != 1 || event->type != GDK_BUTTON_PRESS)
            return FALSE;
        return static_cast<ButtonPeer*>(self)->Press();
    }
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
        // Space with Shift, Control or Alt held is not a push and is left to GTK.
        bool plain = !(event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK));
        if (plain && (event->keyval == GDK_KEY_space || event->keyval == GDK_KEY_KP_Space))
            return static_cast<ButtonPeer*>(self)->Press();
        return FALSE;
    }
    static void OnClicked(GtkButton*, gpointer self) { static_cast<ButtonPeer*>(self)->button.Release(); }
    // Runs WhenPush. TRUE (GTK's own press handling skipped) when the button went
    // away or the push moved the focus: GTK would take the focus back to the button.
    gboolean Press() {
        // The alive token is taken before WhenPush runs, because the handler may destroy the
        // control and this peer. After that, no member may be touched. The focus is recorded so
        // that a move caused by the push can be noticed.
        std::weak_ptr<bool> alive = AliveToken();
        Ctrl* focus = Ctrl::GetFocusCtrl();
        button.Press();
        if (alive.expired())
            return TRUE;
        // FALSE lets GTK go on with its own press handling. A button that the push hid also stops
        // it.
        return !gtk_widget_get_visible(widget) || Ctrl::GetFocusCtrl() != focus ? TRUE : FALSE;
    }

    Button& button;
    Image shownImage;
};

// [SECTION] EditField: text, selection and editability kept equal both ways.

class EditFieldPeer : public WidgetPeer {
public:
    // Entries inside a grid also get the cell-entry class. A width of one character lets the entry
    // be placed narrower than GTK's default. Both selection ends are watched so that a move of
    // either one is reported.
    explicit EditFieldPeer(EditField& field) : WidgetPeer(field, gtk_entry_new()), field(field) {
        AddStyleClass(widget, "lq-entry");
        if (dynamic_cast<GridCtrl*>(field.GetParent()))
            AddStyleClass(widget, "lq-cell-entry");
        gtk_entry_set_width_chars(Entry(), 1);
        Connect(widget, "changed", G_CALLBACK(OnChanged));
        Connect(widget, "notify::cursor-position", G_CALLBACK(OnSelection));
        Connect(widget, "notify::selection-bound", G_CALLBACK(OnSelection));
        Connect(widget, "activate", G_CALLBACK(OnActivate));
        WatchFocus(widget);
    }
    void StateChanged() override {
        WidgetPeer::StateChanged();
        // syncing is set while the model's state is pushed into the entry. Otherwise the "changed"
        // and notify signals that gtk_entry_set_text and gtk_editable_select_region emit would
        // come back to the model as user edits.
        syncing = true;
        gtk_editable_set_editable(GTK_EDITABLE(widget), field.IsEditable());
        std::string text = ValidUtf8(field.GetText());
        if (text != gtk_entry_get_text(Entry()))
            gtk_entry_set_text(Entry(), text.c_str());
        ApplySelection(text);
        syncing = false;
    }

private:
    GtkEntry* Entry() const { return GTK_ENTRY(widget); }
    void ApplySelection(const std::string& text) {
        // GTK wants an anchor (selection-bound) and a cursor; the anchor is the selection end
        // opposite the cursor. Example: a selection from 2 to 5 with the cursor at 2 gives anchor
        // 5. With no selection the anchor equals the cursor, so the GTK selection collapses.
        int anchor = 0, cursor = field.GetCursor();
        int low = 0, high = 0;
        if (field.GetSelection(low, high))
            anchor = cursor == low ? high : low;
        else
            anchor = cursor;
        // GtkEntry positions count characters, so the model's offsets are converted with
        // CharOffset over the same text. The region is reapplied only when it differs from what
        // GTK shows.
        int anchorChar = CharOffset(text, anchor), cursorChar = CharOffset(text, cursor);
        int shownCursor = 0, shownAnchor = 0;
        g_object_get(widget, "cursor-position", &shownCursor, "selection-bound", &shownAnchor, nullptr);
        if (shownCursor != cursorChar || shownAnchor != anchorChar)
            gtk_editable_select_region(GTK_EDITABLE(widget), anchorChar, cursorChar);
    }
    // GTK's character positions are turned into model offsets with ByteOffset over the text the
    // entry holds right now.
    void ReadSelection(const std::string& text, int& anchor, int& cursor) const {
        int cursorChar = 0, anchorChar = 0;
        g_object_get(widget, "cursor-position", &cursorChar, "selection-bound", &anchorChar, nullptr);
        anchor = ByteOffset(text, anchorChar);
        cursor = ByteOffset(text, cursorChar);
    }
    static void OnChanged(GtkEditable*, gpointer self) {
        auto* peer = static_cast<EditFieldPeer*>(self);
        if (peer->syncing)
            return;
        // The entry's whole text goes to the model in one call together with the selection, so the
        // model never sees the new text with old positions.
        std::string text = gtk_entry_get_text(peer->Entry());
        int anchor = 0, cursor = 0;
        peer->ReadSelection(text, anchor, cursor);
        peer->field.PeerEdited(text, anchor, cursor);
    }
    static void OnSelection(GObject*, GParamSpec*, gpointer self) {
        auto* peer = static_cast<EditFieldPeer*>(self);
        if (peer->syncing)
            return;
        std::string text = gtk_entry_get_text(peer->Entry());
        // Comparing against the model's text tells a plain selection move apart from a move that
        // belongs to an edit not yet reported.
        if (text != ValidUtf8(peer->field.GetText()))
            return;  // the text change itself reports the selection
        int anchor = 0, cursor = 0;
        peer->ReadSelection(text, anchor, cursor);
        peer->field.PeerSelection(anchor, cursor);
    }
    static void OnActivate(GtkEntry*, gpointer self) {
        auto* peer = static_cast<EditFieldPeer*>(self);
        // The model is made to see this field as focused before Enter is dispatched.
        if (Ctrl::GetFocusCtrl() != &peer->field)
            Ctrl::FocusChanged(&peer->field);
        DispatchKey(K_ENTER, 1);
    }

    EditField& field;
    bool syncing = false;
};

// [SECTION] DropList

class DropListPeer : public WidgetPeer {
public:
    // The combo's inner children are the widgets that actually take the focus, so each one is
    // watched. gtk_container_forall also visits internal children.
    explicit DropListPeer(DropList& list) : WidgetPeer(list, gtk_combo_box_text_new()), list(list) {
        AddStyleClass(widget, "lq-combo");
        Connect(widget, "changed", G_CALLBACK(OnChanged));
        gtk_container_forall(GTK_CONTAINER(widget), WatchInner, this);
    }
    void StateChanged() override {
        WidgetPeer::StateChanged();
        syncing = true;
        // shown is a copy of the items last put into the combo. The combo is cleared and refilled
        // only when the model's items differ, since refilling drops the active item.
        std::vector<std::string> wanted;
        for (int i = 0; i < list.GetCount(); ++i)
            wanted.push_back(ValidUtf8(list.GetValue(i)));
        if (wanted != shown) {
            gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(widget));
            for (const std::string& text : wanted)
                gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), text.c_str());
            shown = wanted;
        }
        // An index of -1 makes GTK show no active item.
        if (gtk_combo_box_get_active(GTK_COMBO_BOX(widget)) != list.GetIndex())
            gtk_combo_box_set_active(GTK_COMBO_BOX(widget), list.GetIndex());
        syncing = false;
    }

private:
    static void WatchInner(GtkWidget* child, gpointer self) { static_cast<DropListPeer*>(self)->WatchFocus(child); }
    static void OnChanged(GtkComboBox* combo, gpointer self) {
        auto* peer = static_cast<DropListPeer*>(self);
        int index = gtk_combo_box_get_active(combo);
        // No active item, a change made while syncing, or the model's own index does not count.
        // Only a new choice by the user reaches PeerChose.
        if (!peer->syncing && index >= 0 && index != peer->list.GetIndex())
            peer->list.PeerChose(index);
    }

    DropList& list;
    std::vector<std::string> shown;
    bool syncing = false;
};

// [SECTION] A plain control: a container for its children.

class ContainerPeer : public WidgetPeer {
public:
    // The plain container is a GtkLayout, which places children at given positions. ChildContainer
    // returns it so that children are added inside it.
    explicit ContainerPeer(Ctrl& ctrl) : WidgetPeer(ctrl, gtk_layout_new(nullptr, nullptr)) {}
    GtkWidget* ChildContainer() override { return widget; }
};

// Every peer kind is built in the same order: construct, Attach, push the model's state with
// StateChanged, then AdoptChildren.
template <class Peer, class Kind>
std::unique_ptr<WidgetPeer> Make(Kind& ctrl) {
    auto peer = std::make_unique<Peer>(ctrl);
    peer->Attach();
    peer->StateChanged();
    peer->AdoptChildren();
    return peer;
}

}  // namespace

// The casts are tried in order and the first match wins. A control of none of these types becomes
// a plain container.
std::unique_ptr<CtrlPeer> CreateControlPeer(Ctrl& ctrl) {
    if (auto* label = dynamic_cast<Label*>(&ctrl))
        return Make<LabelPeer>(*label);
    if (auto* button = dynamic_cast<Button*>(&ctrl))
        return Make<ButtonPeer>(*button);
    if (auto* field = dynamic_cast<EditField*>(&ctrl))
        return Make<EditFieldPeer>(*field);
    if (auto* list = dynamic_cast<DropList*>(&ctrl))
        return Make<DropListPeer>(*list);
    return Make<ContainerPeer>(ctrl);
}

}  // namespace ui::gtk3
