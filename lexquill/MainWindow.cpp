// The main window: construction, the grid's set-up, and the GUI main function.
#include "base/Path.h"
#include "lexquill/ColoredStatus.h"
#include "lexquill/GuiMain.h"
#include "lexquill/Images.h"
#include "lexquill/InterfaceTexts.h"
#include "lexquill/lexquill.h"
#include "ui/Layout.h"

FeatureSet FeaturesForExeName(const std::string& exeFileName) {
    FeatureSet features;
    if (exeFileName == "mylexquillplus" || exeFileName == "mylexquillplus.exe") {
        features.advanced = true;
        features.machineTranslation = true;
    } else if (exeFileName == "lexquillplus" || exeFileName == "lexquillplus.exe") {
        features.advanced = true;
    }
    return features;
}

namespace {

// One display and one converter serve every window of the process.
ColoredStatus& SharedColoredStatus() {
    static ColoredStatus display;
    return display;
}

lexquill::ConvertText& SharedConvertText() {
    static lexquill::ConvertText convert;
    return convert;
}

}  // namespace

// The name of the executable file itself (not of a link it was started through)
// chooses the feature set.
lexquill::lexquill() : lexquill(base::GetFileName(base::GetExeFilePath())) {}

lexquill::lexquill(const std::string& exeFileName) {
    RegisterEditorInterfaceTexts();
    FeatureSet features = FeaturesForExeName(exeFileName);
    advanced = features.advanced;
    machineTranslation = features.machineTranslation;
    version = "2.1.4";
    ui::CtrlLayout(*this, "Language Translation Editor " + version);
    Icon(Images::icon64());
    LargeIcon(Images::icon());
    MinimizeBox(true);
    MaximizeBox(true);
    Sizeable(true);

    lastFile = "";
    helpPath = base::UnixPath(base::GetExeDirFile("/help.pdf"));
    fileLoaded = false;

    // The window's position is fixed on the screen; only its size follows the work area.
    ui::Rect work = GetWorkArea();
    SetRect(200, 40, work.cx - 400, work.cy - 200);

    AddChild(&grid);
    grid.Show();
    int columnWidth = (work.cx - 400) / 2 - 5;
    grid.AddColumn("English", columnWidth, true)
        .Edit(masterEdit)
        .SetDisplay(SharedColoredStatus())
        .SetConvert(SharedConvertText());
    grid.AddColumn("Translation", columnWidth, true).Edit(translationEdit).SetConvert(SharedConvertText());
    grid.VSizePosZ(25, 30).HSizePosZ(5, 5);
    grid.HorzScroll().AutoHide(false);
    grid.VertScroll().AutoHide(false);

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

    // The empty rows are appended, which marks the grid; start unmodified and disabled.
    grid.SetRowCount(30, -1);
    grid.ClearModify();
    grid.Enable(false);

    SetupFilterBar();

    findReplaceDlg.closeButton.WhenAction = [this] { CloseFindReplace(); };
    findReplaceDlg.findReplaceButton.WhenAction = [this] { FindReplaceAction(); };
    menu.Set([this](ui::Bar& bar) { MainMenu(bar); });
    WhenClose = [this] { CloseQuery(); };
    grid.WhenBeforeChangeRow = [this] { BeforeRowChange(); };
    grid.WhenChangeRow = [this] { RowChanged(); };

    allowEditMaster = false;
    autoSelect = false;
    oneClickEdit = true;
    grid.OneClickEdit(true);
    masterEdit.SetEditable(false);
}

lexquill::~lexquill() {}

void GuiMain() {
    lexquill window;
    window.Run();
}
