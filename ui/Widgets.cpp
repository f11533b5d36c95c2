/*
 * Model side of the plain controls. Setters store the value and call StateChanged so that the
 * backend refreshes. Peer methods take changes made in the native widgets. EditField keeps its
 * text and anchor/cursor as byte offsets into UTF-8, and PrevChar/NextChar move by whole
 * characters.
 */
#include "ui/Widgets.h"

#include <algorithm>

#include "base/Utf8.h"

namespace ui {

namespace {

// Returns the start of the character before pos, or 0 at or before the beginning.
int PrevChar(const std::string& s, int pos) { return pos <= 0 ? 0 : (int)base::Utf8CharStart(s, (size_t)pos - 1); }

// A negative pos counts as 0.
int NextChar(const std::string& s, int pos) { return (int)base::Utf8NextCharStart(s, (size_t)std::max(pos, 0)); }

}  // namespace

// A typed character: a code point without modifiers, not a control character.
bool IsTypedChar(dword key) { return key >= 32 && key < K_DELTA && key != 127 && !(key & (K_MODIFIERS | K_KEYUP)); }
std::string TypedCharText(dword key) { return base::EncodeUtf8(key); }

// [SECTION] Label

Label& Label::SetText(const std::string& t) {
    text = t;
    StateChanged();
    return *this;
}

// For example "&Save && Exit" shows "Save & Exit"; a lone trailing '&' is dropped.
Label& Label::SetLabel(const std::string& t) {
    std::string shown;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '&') {
            if (i + 1 < t.size() && t[i + 1] == '&')
                shown += t[++i];
            continue;
        }
        shown += t[i];
    }
    return SetText(shown);
}

// [SECTION] Button

Button::Button() { WantFocus(); }

Button& Button::SetLabel(const std::string& l) {
    label = l;
    StateChanged();
    return *this;
}

Button& Button::SetImage(const Image& img) {
    image = img;
    StateChanged();
    return *this;
}

void Button::Press() {
    if (WhenPush)
        WhenPush();
}

// Release fires WhenAction through Action; Press fires only WhenPush.
void Button::Release() { Action(); }

// [SECTION] EditField

EditField::EditField() { WantFocus(); }

EditField& EditField::SetText(const std::string& t) {
    text = t;
    // The cursor goes to the end with no selection.
    anchor = cursor = (int)text.size();
    StateChanged();
    return *this;
}

void EditField::SetSelection(int a, int c) {
    int n = (int)text.size();
    // Offsets are clamped to the text's length but not snapped to character starts.
    anchor = std::clamp(a, 0, n);
    cursor = std::clamp(c, 0, n);
    StateChanged();
}

void EditField::CancelSelection() { SetSelection(cursor, cursor); }

bool EditField::GetSelection(int& low, int& high) const {
    low = std::min(anchor, cursor);
    high = std::max(anchor, cursor);
    return low != high;
}

void EditField::Insert(const std::string& typed) {
    if (!IsEditable())
        return;
    int low, high;
    GetSelection(low, high);
    // Replaces the selection, or inserts at the cursor when there is none; an empty string only
    // deletes.
    text.replace((size_t)low, (size_t)(high - low), typed);
    anchor = cursor = low + (int)typed.size();
    StateChanged();
    Action();
}

bool EditField::Key(dword key, int count) {
    bool shift = (key & K_SHIFT) != 0;
    auto moveTo = [&](int pos) {
        // With Shift the anchor stays put, so the selection grows.
        SetSelection(shift ? anchor : pos, pos);
        return true;
    };
    // Only Shift is masked, so Ctrl+Home and similar keys miss these cases.
    switch (key & ~K_SHIFT) {
    case K_HOME: return moveTo(0);
    case K_END: return moveTo((int)text.size());
    // Without Shift, a selection collapses to its left edge instead of moving one character.
    case K_LEFT: return moveTo(IsSelection() && !shift ? std::min(anchor, cursor) : PrevChar(text, cursor));
    case K_RIGHT: return moveTo(IsSelection() && !shift ? std::max(anchor, cursor) : NextChar(text, cursor));
    default: break;
    }
    if (key == K_ENTER) {
        // An unset WhenEnter leaves Enter unused for other handlers.
        if (!WhenEnter)
            return false;
        WhenEnter();
        return true;
    }
    if (!IsEditable())
        return false;
    if (key == K_BACKSPACE || key == K_DELETE) {
        if (!IsSelection()) {
            int other = key == K_BACKSPACE ? PrevChar(text, cursor) : NextChar(text, cursor);
            // At the start (Backspace) or the end (Delete) nothing is removed, but the key still
            // counts as used.
            if (other == cursor)
                return true;
            // Selects the one neighbouring character so that Insert("") deletes it.
            anchor = other;
        }
        Insert(std::string());
        return true;
    }
    if (IsTypedChar(key)) {
        Insert(base::EncodeUtf8(key));
        return true;
    }
    return false;
}

void EditField::GotFocus() {
    // Keeps an existing selection.
    if (!IsSelection())
        SelectAll();
}

void EditField::PeerEdited(const std::string& newText, int a, int c) {
    if (!IsEditable()) {
        StateChanged();  // puts the model's text back into the native entry
        return;
    }
    text = newText;
    int n = (int)text.size();
    anchor = std::clamp(a, 0, n);
    cursor = std::clamp(c, 0, n);
    // Only Action fires, not StateChanged, because the native entry already holds this text.
    Action();
}

// Fires neither StateChanged nor Action.
void EditField::PeerSelection(int a, int c) {
    int n = (int)text.size();
    anchor = std::clamp(a, 0, n);
    cursor = std::clamp(c, 0, n);
}

// [SECTION] DropList

DropList::DropList() { WantFocus(); }

DropList& DropList::Add(const std::string& key, const std::string& shown) {
    // Duplicate keys are allowed; SetData chooses the first.
    items.emplace_back(key, shown);
    StateChanged();
    return *this;
}

void DropList::Clear() {
    items.clear();
    index = -1;
    StateChanged();
}

void DropList::SetData(const std::string& key) {
    index = -1;
    for (int i = 0; i < (int)items.size(); ++i)
        if (items[i].first == key) {
            index = i;
            break;
        }
    StateChanged();
}

std::string DropList::GetData() const { return index >= 0 && index < (int)items.size() ? items[index].first : ""; }

void DropList::PeerChose(int i) {
    // -1 is accepted and chooses nothing; an out-of-range index is ignored without Action.
    if (i < -1 || i >= (int)items.size())
        return;
    index = i;
    Action();
}

}  // namespace ui
