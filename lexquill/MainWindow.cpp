// The main window: construction and the GUI main function.
#include "base/Path.h"
#include "lexquill/EntryGrid.h"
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

// The name of the executable file itself (not of a link it was started through)
// chooses the feature set; only when that file cannot be found, the name the
// program was started as (start-up says so on stderr).
static std::string ExeFileNameForFeatures() {
    std::string path = base::GetExeFilePath();
    return base::GetFileName(path.empty() ? base::GetStartedAsPath() : path);
}

lexquill::lexquill() : lexquill(ExeFileNameForFeatures()) {}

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
    SetupEntryGrid(grid, masterEdit, translationEdit, (work.cx - 400) / 2 - 5, advanced);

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
