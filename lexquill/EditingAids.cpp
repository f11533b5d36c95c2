// Aids to editing in the grid: Ctrl+E copies the master text into the
// translation, the caret lands at the end of a focused field, row changes end
// and start in-place edits; and the command that clears every translation.
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

// Only Ctrl+E is the window's own key. Everything else goes on to the menu
// accelerators and the focus movement, and modifier presses or key releases
// never touch the text being typed.
bool lexquill::Key(ui::dword key, int count) {
    if (key != ui::K_CTRL_E)
        return false;
    CopyMasterToTranslation();
    return true;
}

void lexquill::CopyMasterToTranslation() {
    int r = grid.GetCurrentRow();
    if (r < 0)
        return;
    std::string master = grid.Get(r, 0);
    // During an in-place edit of the row, Get reads the editor, which may differ
    // from the stored cell; the copy then counts as a change either way.
    bool changed = grid.Get(r, 1) != master || (grid.IsEdit() && grid.GetEditRow() == r);
    grid.Set(r, 1, master);
    if (changed)
        grid.SetModify();
}

// Unless "Auto select" is on, a field that gets the focus shows its caret at
// the end of its text with nothing selected.
void lexquill::ChildGotFocus() {
    auto* field = dynamic_cast<ui::EditField*>(ui::Ctrl::GetFocusCtrl());
    if (!field || autoSelect)
        return;
    field->CancelSelection();
    field->Key(ui::K_END, 0);
}

void lexquill::BeforeRowChange() {
    if (!autoSelect)
        grid.DoEndEdit();
}

void lexquill::RowChanged() {
    if (oneClickEdit)
        grid.DoEdit();
}

void lexquill::DeleteTranslations() {
    if (ui::PromptYesNoCancel("Delete all translations. Are you sure?") != 1)
        return;
    lastFile = "";
    // An open editor may hold text not yet stored; emptying it is a change too.
    bool changed = grid.IsEdit();
    grid.ChangeRows([&](ui::GridModel& rows) {
        for (int i = 0; i < rows.GetCount(); i++) {
            if (!rows.Get(i, 1).empty()) {
                changed = true;
                rows.Set(i, 1, "");
            }
        }
    });
    if (changed)
        grid.SetModify();
}
