// Peers of the plain controls: Label, Button, EditField, DropList and the
// empty box that stands for any other control.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Window.H>

#include <cstring>
#include <deque>
#include <vector>

#include "ui/Widgets.h"
#include "ui/fltk/FltkText.h"
#include "ui/fltk/LongInput.h"
#include "ui/fltk/WidgetPeer.h"

namespace ui::fltk {

namespace {

template <class W>
W* NewWidget(const Rect& r) {
    // The current group is cleared so that the new widget is not added to a group still open from
    // earlier construction.
    Fl_Group::current(nullptr);
    return new W(r.x, r.y, r.cx, r.cy);
}

// Sets a label only when it differs: copy_label reallocates and redraws.
void SetLabel(Fl_Widget* w, const std::string& text) {
    std::string escaped = EscapeLabel(text);
    // A null label always counts as different, so the first call always sets one. An empty text is
    // passed as null.
    if (!w->label() || escaped != w->label())
        w->copy_label(escaped.empty() ? nullptr : escaped.c_str());
}

// [SECTION] Label

class FlLabel : public Fl_Box, public PeerLink {
public:
    FlLabel(int x, int y, int w, int h) : Fl_Box(x, y, w, h) { align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP); }
    // A label drawn again must clear what it showed before, and a layout may
    // let it overlap a field: its window repaints the label's place, the
    // background and every control in it.
    void RedrawPlace() {
        // Damaging this area of the window makes it repaint the background and any control
        // overlapping the label. A widget not yet in a window only needs a plain redraw.
        if (Fl_Window* w = window())
            w->damage(FL_DAMAGE_ALL, x(), y(), this->w(), h());
        else
            redraw();
    }
};

class LabelPeer : public WidgetPeer {
public:
    explicit LabelPeer(Label& label) : WidgetPeer(label, NewWidget<FlLabel>(label.GetRect())), label(label) {
        Attach();
    }
    // The common state is applied first, then the text, and then the label's whole place is
    // repainted.
    void StateChanged() override {
        ApplyCommonState();
        SetLabel(widget, label.GetText());
        static_cast<FlLabel*>(widget)->RedrawPlace();
    }

private:
    Label& label;
};

// [SECTION] Button

class FlButton : public Fl_Button, public PeerLink {
public:
    FlButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}
    Button& Model() const { return static_cast<Button&>(peer->GetCtrl()); }

    int handle(int event) override {
        // Until a peer is linked, the button behaves as a plain FLTK button.
        if (!peer)
            return Fl_Button::handle(event);
        switch (event) {
        case FL_PUSH:
            // Other mouse buttons are swallowed, so Fl_Button never reacts to them.
            if (Fl::event_button() != FL_LEFT_MOUSE)
                return 1;
            // Only a button that wants focus takes it here; FL_FOCUS below refuses it in every
            // other case.
            if (Model().IsWantFocus() && Fl::focus() != this)
                take_focus();
            return Down();
        case FL_DRAG:
            // While the space bar holds the button down, the mouse cannot change its look.
            // Otherwise the button shows as pressed only while the pointer is inside it.
            if (!spaceDown)
                Show(Fl::event_inside(this));
            return 1;
        // The model is released only if the button still shows as pressed, that is, the mouse was
        // let go over it.
        case FL_RELEASE: return Up(value() != 0);
        case FL_KEYBOARD:
            // A held space bar repeats FL_KEYBOARD events; spaceDown makes only the first of them
            // press the button.
            if (IsPlainSpace() && Fl::focus() == this)
                return spaceDown ? 1 : (spaceDown = true, Down());
            // Returning 0 for other keys lets FLTK offer them to other handlers.
            return 0;
        case FL_KEYUP:
            if (Fl::event_key() == ' ' && spaceDown) {
                spaceDown = false;
                return Up(true);
            }
            return 0;
        case FL_FOCUS:
            // A button that does not want focus refuses it by returning 0.
            if (!Model().IsWantFocus())
                return 0;
            peer->NativeFocus();
            redraw();
            return 1;
        case FL_UNFOCUS:
            // Losing focus forgets a held space bar, so its later key-up is ignored.
            spaceDown = false;
            redraw();
            return 1;
        // Declining shortcuts keeps Fl_Button from acting on its own shortcut handling.
        case FL_SHORTCUT: return 0;
        default: return Fl_Button::handle(event);
        }
    }

private:
    static bool IsPlainSpace() {
        return Fl::event_key() == ' ' && !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META));
    }
    void Show(bool pressed) {
        if ((value() != 0) != pressed) {
            value(pressed);
            redraw();
        }
    }
    // The push acts at once, as the button goes down.
    int Down() {
        Show(true);
        Model().Press();
        return 1;
    }
    int Up(bool over) {
        Show(false);
        // Release reaches the model only while a peer is still linked and the pointer was over the
        // button.
        if (over && peer)
            Model().Release();
        return 1;
    }
    bool spaceDown = false;
};

class ButtonPeer : public WidgetPeer {
public:
    explicit ButtonPeer(Button& button) : WidgetPeer(button, NewWidget<FlButton>(button.GetRect())), button(button) {
        // Visible focus starts off; StateChanged turns it on for buttons that want focus.
        widget->clear_visible_focus();
        Attach();
    }
    void StateChanged() override {
        ApplyCommonState();
        SetLabel(widget, button.GetLabel());
        const Image& img = button.GetImage();
        // The FLTK image is rebuilt only when the size or pixels differ from the copy kept of the
        // last image shown.
        if (!(img.cx == imageCopy.cx && img.cy == imageCopy.cy && img.pixels == imageCopy.pixels)) {
            imageCopy = img;
            image = FlImageFromImage(img);
            widget->image(image.get());
        }
        if (button.IsWantFocus())
            widget->set_visible_focus();
        else
            widget->clear_visible_focus();
        widget->redraw();
    }

private:
    Button& button;
    Image imageCopy;
    // This is owned here because the widget only keeps a pointer to the image it shows.
    std::unique_ptr<Fl_RGB_Image> image;
};

// [SECTION] EditField

class FlInput : public Fl_Input, public PeerLink {
public:
    FlInput(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {
        // Edited fires on every change, so the model sees each keystroke.
        when(FL_WHEN_CHANGED);
        callback(Edited);
    }
    EditField& Model() const { return static_cast<EditField&>(peer->GetCtrl()); }

    int handle(int event) override {
        // Keys passed on return 0 before Fl_Input sees them.
        if (event == FL_KEYBOARD && PassedOn())
            return 0;
        int used = Fl_Input::handle(event);
        // For long text drawn by LongInputView, Fl_Input's cursor position is replaced by the
        // view's own. A drag or a shift-click extends the selection from the mark, while a plain
        // click puts the cursor and mark together.
        if ((event == FL_PUSH || event == FL_DRAG) && Fl::event_button() == FL_LEFT_MOUSE && IsLongInputText(*this)) {
            int at = longView.PositionAt(*this, Fl::event_x());
            position(at, event == FL_DRAG || Fl::event_state(FL_SHIFT) ? mark() : at);
        }
        if (!peer)
            return used;
        switch (event) {
        case FL_FOCUS:
            ReportSelection();
            peer->NativeFocus();
            break;
        case FL_PUSH:
        case FL_DRAG:
        case FL_RELEASE:
        case FL_KEYBOARD:
        case FL_KEYUP: ReportSelection(); break;
        default: break;
        }
        return used;
    }

    void draw() override {
        if (!IsLongInputText(*this)) {
            // Short text is drawn natively; the view records Fl_Input's horizontal scroll.
            longView.SetScroll(xscroll());
            Fl_Input::draw();
            return;
        }
        longView.Draw(*this);
    }

    // The model's text and selection into the native entry.
    void Mirror() {
        EditField& field = Model();
        // Length is compared as well as content, because strcmp stops at a NUL byte that the text
        // may hold.
        if (std::strcmp(value(), field.GetText().c_str()) != 0 || size() != (int)field.GetText().size())
            value(field.GetText().data(), (int)field.GetText().size());
        readonly(field.IsReadOnly());
        int low, high;
        int cursor = field.GetCursor(), anchor = cursor;
        // The anchor is the end of the selection away from the cursor. For example, a selection of
        // 2..5 with the cursor at 2 gives anchor 5. With no selection, the anchor equals the
        // cursor.
        if (field.GetSelection(low, high))
            anchor = cursor == low ? high : low;
        if (position() != cursor || mark() != anchor)
            position(cursor, anchor);
    }

private:
    // Keys a one-line entry has no use for go on to the editor (the grid moves
    // its cursor with Up and Down while a cell is edited). FLTK's entry would
    // swallow these, and insert control characters for Ctrl+I, J, L and M.
    static bool PassedOn() {
        int key = Fl::event_key();
        if (key == FL_Up || key == FL_Down || key == FL_Page_Up || key == FL_Page_Down)
            return true;
        return (Fl::event_state() & FL_CTRL) && (key == 'i' || key == 'j' || key == 'l' || key == 'm');
    }

    void ReportSelection() {
        EditField& field = Model();
        // While the native text differs from the model's, the pending Edited callback carries text
        // and selection together.
        if (size() != (int)field.GetText().size() || field.GetText().compare(0, std::string::npos, value(), size()))
            return;  // an edit in progress reports itself
        int low, high;
        int anchor = field.GetCursor();
        if (field.GetSelection(low, high))
            anchor = field.GetCursor() == low ? high : low;
        // Only a real change is reported, as (mark, position), which is (anchor, cursor).
        if (position() != field.GetCursor() || mark() != anchor)
            field.PeerSelection(mark(), position());
    }
    static void Edited(Fl_Widget* w, void*) {
        FlInput* input = static_cast<FlInput*>(w);
        if (input->peer)
            input->Model().PeerEdited(std::string(input->value(), input->size()), input->mark(), input->position());
    }
    LongInputView longView;
};

class EditFieldPeer : public WidgetPeer {
public:
    explicit EditFieldPeer(EditField& field) : WidgetPeer(field, NewWidget<FlInput>(field.GetRect())) { Attach(); }
    void StateChanged() override {
        ApplyCommonState();
        static_cast<FlInput*>(widget)->Mirror();
        widget->redraw();
    }
};

// [SECTION] DropList

class FlChoice : public Fl_Choice, public PeerLink {
public:
    FlChoice(int x, int y, int w, int h) : Fl_Choice(x, y, w, h) {
        // Chosen fires on every change of choice.
        when(FL_WHEN_CHANGED);
        callback(Chosen);
    }
    int handle(int event) override {
        int used = Fl_Choice::handle(event);
        if (event == FL_FOCUS && peer)
            peer->NativeFocus();
        return used;
    }

private:
    static void Chosen(Fl_Widget* w, void*) {
        FlChoice* choice = static_cast<FlChoice*>(w);
        if (choice->peer)
            static_cast<DropList&>(choice->peer->GetCtrl()).PeerChose(choice->value());
    }
};

class DropListPeer : public WidgetPeer {
public:
    explicit DropListPeer(DropList& list) : WidgetPeer(list, NewWidget<FlChoice>(list.GetRect())), list(list) {
        Attach();
    }
    void StateChanged() override {
        ApplyCommonState();
        FlChoice* choice = static_cast<FlChoice*>(widget);
        if (ItemsChanged())
            Rebuild(choice);
        int index = list.GetIndex();
        if (choice->value() != index) {
            // An index outside the list clears the choice instead of naming a missing item.
            if (index >= 0 && index < list.GetCount())
                choice->value(index);
            else
                choice->value((const Fl_Menu_Item*)nullptr);
        }
        widget->redraw();
    }

private:
    bool ItemsChanged() const {
        // Comparing against the strings last shown means the menu is rebuilt only when its items
        // really change.
        if ((int)shown.size() != list.GetCount())
            return true;
        for (int i = 0; i < list.GetCount(); i++)
            if (shown[i] != list.GetValue(i))
                return true;
        return false;
    }
    void Rebuild(FlChoice* choice) {
        shown.clear();
        labels.clear();
        // One extra zeroed item ends the menu, since FLTK reads items until one has null text.
        items.assign(list.GetCount() + 1, Fl_Menu_Item());
        std::memset(items.data(), 0, items.size() * sizeof(Fl_Menu_Item));
        for (int i = 0; i < list.GetCount(); i++) {
            shown.push_back(list.GetValue(i));
            labels.push_back(EscapeLabel(list.GetValue(i)));
            // The text points into labels, which must outlive the menu.
            items[i].text = labels.back().c_str();
        }
        choice->menu(items.data());
    }
    DropList& list;
    // These are the raw values, kept for ItemsChanged; labels holds their escaped form.
    std::vector<std::string> shown;
    // A deque is used because push_back leaves earlier strings in place, so the c_str pointers
    // stored in items stay valid.
    std::deque<std::string> labels;
    std::vector<Fl_Menu_Item> items;
};

// [SECTION] Any other control

class FlPlain : public Fl_Box, public PeerLink {
public:
    // This box draws nothing; it only holds the place of a control that has no widget of its own
    // here.
    FlPlain(int x, int y, int w, int h) : Fl_Box(x, y, w, h) { box(FL_NO_BOX); }
};

class PlainPeer : public WidgetPeer {
public:
    explicit PlainPeer(Ctrl& ctrl) : WidgetPeer(ctrl, NewWidget<FlPlain>(ctrl.GetRect())) { Attach(); }
};

}  // namespace

// Each known control type is tried in turn, and anything else gets the placeholder box.
std::unique_ptr<CtrlPeer> CreateControlPeer(Ctrl& ctrl) {
    if (auto* label = dynamic_cast<Label*>(&ctrl))
        return std::make_unique<LabelPeer>(*label);
    if (auto* button = dynamic_cast<Button*>(&ctrl))
        return std::make_unique<ButtonPeer>(*button);
    if (auto* field = dynamic_cast<EditField*>(&ctrl))
        return std::make_unique<EditFieldPeer>(*field);
    if (auto* list = dynamic_cast<DropList*>(&ctrl))
        return std::make_unique<DropListPeer>(*list);
    return std::make_unique<PlainPeer>(ctrl);
}

}  // namespace ui::fltk
