// The search filter bar at the bottom right of the main window. Closed, it is
// one button; open, a field for the filter text between a close button and a
// run button. A run hides every row that does not match the filter's terms;
// closing empties the field and shows every row again. A run whose regular
// expression is stopped by its guard says so and hides nothing.
#include <string>
#include <vector>

#include "base/Text.h"
#include "base/Translate.h"
#include "lexquill/FilterTerms.h"
#include "lexquill/Images.h"
#include "lexquill/lexquill.h"
#include "ui/Progress.h"
#include "ui/Prompt.h"

namespace {

const char* const kCloseTip = base::RegisterInterfaceText("Close search filter");
const char* const kRunTip = base::RegisterInterfaceText("Search for criteria and filter results");
const char* const kOpenTip = base::RegisterInterfaceText("Open search filter");

std::vector<std::string> ColumnNames(const ui::GridCtrl& grid) {
    std::vector<std::string> names;
    for (int c = 0; c < grid.GetColumnCount(); c++)
        names.push_back(grid.GetColumnName(c));
    return names;
}

// Every control is 26 pixels high, its lower edge 1 pixel above the window's.
void PlaceAtBottomRight(ui::Ctrl& ctrl, int rightGap, int width) {
    ctrl.RightPos(rightGap, width);
    ctrl.NoWantFocus();
    ctrl.BottomPos(1, 26);
}

}  // namespace

void lexquill::SetupFilterBar() {
    AddChild(&filterRunButton);
    filterField.WhenEnter = [this] { RunFilter(); };
    AddChild(&filterField);
    AddChild(&filterCloseButton);
    AddChild(&filterOpenButton);

    PlaceAtBottomRight(filterField, 32, 498);
    filterField.SetData("");

    PlaceAtBottomRight(filterCloseButton, 530, 26);
    filterCloseButton.SetImage(Images::arrowsright_24());
    filterCloseButton.WhenPush = [this] { CloseFilter(); };
    filterCloseButton.Tip(base::t_(kCloseTip));

    PlaceAtBottomRight(filterRunButton, 5, 26);
    filterRunButton.SetImage(Images::search());
    filterRunButton.WhenPush = [this] { RunFilter(); };
    filterRunButton.Tip(base::t_(kRunTip));

    PlaceAtBottomRight(filterOpenButton, 5, 26);
    filterOpenButton.SetImage(Images::searchopen_24());
    filterOpenButton.WhenPush = [this] { OpenFilter(); };
    filterOpenButton.Tip(base::t_(kOpenTip));

    CloseFilter();
}

void lexquill::OpenFilter() {
    filterCloseButton.Show(true);
    filterField.Show(true);
    filterRunButton.Show(true);
    filterRunButton.WantFocus();
    // Tab and Shift+Tab go between the field and both buttons of the open bar.
    filterField.WantFocus();
    filterCloseButton.WantFocus();
    filterOpenButton.Show(false);
    filterField.SetFocus();
    filterField.Refresh();
}

void lexquill::CloseFilter() {
    filterField.Clear();
    if (grid.GetCount() >= 2 && fileLoaded) {
        grid.Ready(false);
        grid.Ready(true);
    }
    grid.ShowRows(false);
    filterCloseButton.Show(false);
    filterField.Show(false);
    filterRunButton.Show(false);
    filterOpenButton.Show(true);
}

void lexquill::RunFilter() {
    ui::Progress progress;
    if (grid.GetCount() < 2 || !fileLoaded)
        return;
    std::string text = base::TrimBoth(filterField.GetData());
    if (text.empty())
        return;
    FilterTerms terms(text, ColumnNames(grid));
    // The rows are hidden once all are judged, so that a run stopped by the
    // guard of its regular expressions leaves them as they were.
    grid.ChangeRows([&](ui::GridModel& rows) {
        std::vector<std::string> cells(rows.GetColumnCount());
        std::vector<int> rowsToHide;
        for (int j = 0; j < rows.GetCount() && !terms.IsStopped(); j++) {
            progress.Set(j, rows.GetCount());
            for (int c = 0; c < (int)cells.size(); c++)
                cells[c] = rows.Get(j, c);
            if (!terms.Keeps(cells))
                rowsToHide.push_back(j);
        }
        if (terms.IsStopped())
            return;
        rows.ShowRows();
        for (int j : rowsToHide)
            rows.HideRow(j);
    });
    progress.Close();
    if (terms.IsStopped())
        ui::PromptOK(ui::DeQtf(terms.StopMessage()));
}
