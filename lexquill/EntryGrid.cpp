/*
 * SetupEntryGrid builds the entry grid in one call: two columns, the grid's place in its window
 * and its options. The master column draws through a ColoredStatus, and both columns convert
 * through one ConvertText. Each is a function-local static shared by every grid, so it outlives
 * any grid that refers to it.
 */
#include "lexquill/EntryGrid.h"

#include "lexquill/ColoredStatus.h"
#include "lexquill/lexquill.h"

namespace {

// One display and one converter serve every grid of the process.
ColoredStatus& SharedColoredStatus() {
    static ColoredStatus display;
    return display;
}

lexquill::ConvertText& SharedConvertText() {
    static lexquill::ConvertText convert;
    return convert;
}

}  // namespace

void SetupEntryGrid(ui::GridCtrl& grid, ui::EditField& masterEdit, ui::EditField& translationEdit, int columnWidth,
                    bool advanced) {
    // Column 0 holds the master text, which the ColoredStatus colours and CopyMasterToTranslation
    // reads; column 1 holds the translation.
    grid.AddColumn("English", columnWidth, true)
        .Edit(masterEdit)
        .SetDisplay(SharedColoredStatus())
        .SetConvert(SharedConvertText());
    grid.AddColumn("Translation", columnWidth, true).Edit(translationEdit).SetConvert(SharedConvertText());
    grid.VSizePosZ(25, 30).HSizePosZ(5, 5);
    grid.HorzScroll().AutoHide(false);
    grid.VertScroll().AutoHide(false);

    // Only Inserting, Appending and Removing depend on advanced; every other option is fixed.
    grid.SelectRow(false)
        .MovingCols(false)
        .MovingRows(true)
        .Dragging(false)
        .Inserting(advanced)
        .Appending(advanced)
        .Removing(advanced)
        .Duplicating(false)
        .Accepting(true)
        .Canceling(true)
        .Moving(true)
        .Navigating(true)
        .Closing(false)
        .Editing(true)
        .Clipboard(true)
        .ExtraPaste(true)
        .FixedPaste(true)
        .DrawFocus(true)
        .AskRemove(true)
        .FullColResizing(false);
    grid.ResizeColMode(1);
    grid.MultiSelect(false)
        .ResizingRows(false)
        .Sorting(true)
        .MultiSorting(false)
        .EditCell()
        .OneClickEdit(false)
        .Searching(true)
        .TabChangesRow(true)
        .TabAddsRow(false)
        .EnterLikeTab(true)
        .Popups(false)
        .SetDefaultRowHeight(26);
}
