// Plain controls: Label, Button, EditField/EditString, DropList.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ui/Ctrl.h"

namespace ui {

class Label : public Ctrl {
public:
    Label& SetText(const std::string& text);
    // The framework's form: an '&' marks an access key and is not shown ("&&" shows one '&').
    Label& SetLabel(const std::string& text);
    const std::string& GetText() const { return text; }

private:
    std::string text;
};

class Button : public Ctrl {
public:
    Button();
    Button& SetLabel(const std::string& label);
    const std::string& GetLabel() const { return label; }
    Button& SetImage(const Image& image);
    const Image& GetImage() const { return image; }
    void AddFrame(int /*nullFrame*/) {}  // buttons are drawn flat either way

    // Backends call Press when the mouse button or the space bar goes down on
    // the button (fires WhenPush), Release when it comes up over it (WhenAction).
    void Press();
    void Release();

    std::function<void()> WhenPush;

private:
    std::string label;
    Image image;
};

constexpr int NullFrame() { return 0; }

// A one-line text field. The model holds the text and the selection (byte
// offsets into the UTF-8 text); the backend's native entry mirrors them and
// reports the translator's typing back through PeerEdited.
class EditField : public Ctrl {
public:
    EditField();
    EditField& SetText(const std::string& text);  // does not fire WhenAction
    const std::string& GetText() const { return text; }
    EditField& SetData(const std::string& value) { return SetText(value); }
    std::string GetData() const { return text; }
    void Clear() { SetText(std::string()); }

    // Selection: anchor and cursor; no selection when they are equal.
    void SetSelection(int anchor, int cursor);
    void CancelSelection();
    bool IsSelection() const { return anchor != cursor; }
    bool GetSelection(int& low, int& high) const;
    int GetCursor() const { return cursor; }
    void SetCursor(int pos) { SetSelection(pos, pos); }
    void SelectAll() { SetSelection(0, (int)text.size()); }

    // Types text at the cursor, replacing the selection (ignored when read-only).
    // Fires WhenAction.
    void Insert(const std::string& typed);

    // Home/End/Left/Right move the cursor (Shift extends the selection); Enter runs
    // WhenEnter when it is set. Keys reach this only when the native entry did not
    // use them, so typed characters, Backspace and Delete are handled here too (the
    // headless backend has no native entry).
    bool Key(dword key, int count) override;
    // Like the framework's field: gaining the focus without a selection selects everything.
    void GotFocus() override;

    std::function<void()> WhenEnter;

    // Backend -> model: the translator changed the text in the native entry.
    // Ignored (the peer is reset) when the field is read-only. Fires WhenAction.
    void PeerEdited(const std::string& newText, int anchor, int cursor);
    void PeerSelection(int anchor, int cursor);

private:
    std::string text;
    int anchor = 0, cursor = 0;
};

class EditString : public EditField {};

// A list of (key, shown text) entries with one chosen key.
class DropList : public Ctrl {
public:
    DropList();
    DropList& Add(const std::string& key, const std::string& shown);
    void Clear();
    int GetCount() const { return (int)items.size(); }
    const std::string& GetKey(int i) const { return items[i].first; }
    const std::string& GetValue(int i) const { return items[i].second; }
    // Chooses the entry with this key (none when no entry has it). No WhenAction.
    void SetData(const std::string& key);
    std::string GetData() const;  // the chosen key, "" when nothing is chosen
    int GetIndex() const { return index; }
    // The translator chose entry i in the native list: fires WhenAction.
    void PeerChose(int i);

private:
    std::vector<std::pair<std::string, std::string>> items;
    int index = -1;
};

}  // namespace ui
