// The main window: the entry grid, its menus, the filter bar, the
// find-and-replace dialog, and every command of the editor.
#pragma once
#include <string>
#include <vector>

#include "lexquill/FindReplaceDialog.h"
#include "lexquill/lexquillLayout.h"
#include "ui/FileSel.h"
#include "ui/GridCtrl.h"
#include "ui/TopWindow.h"
#include "ui/Widgets.h"

// Which menu items exist, chosen by the executable's own file name.
struct FeatureSet {
    bool advanced = false;
    bool machineTranslation = false;
};
FeatureSet FeaturesForExeName(const std::string& exeFileName);

class lexquill : public WithlexquillLayout<ui::TopWindow>, public ui::MoveableAndDeepCopyOption<lexquill> {
public:
    // Shows and takes back cell values as they are.
    class ConvertText : public ui::Convert {};

    lexquill();
    // Builds the window as if the executable file were named exeFileName (tests).
    explicit lexquill(const std::string& exeFileName);
    ~lexquill() override;

    bool Key(ui::dword key, int count) override;
    void ChildGotFocus() override;

    // [SECTION] Menus, options and closing
    void MainMenu(ui::Bar& bar);
    void FileMenu(ui::Bar& bar);
    void EditMenu(ui::Bar& bar);
    void OptionsMenu(ui::Bar& bar);
    void ShowHelp();
    void Quit();
    void CloseQuery();
    void ToggleAdvanced();
    void ToggleOneClickEdit();
    void ToggleAutoSelect();
    void ToggleAllowEditMaster();

    // [SECTION] Editing aids
    void CopyMasterToTranslation();
    void BeforeRowChange();
    void RowChanged();
    void DeleteTranslations();

    // [SECTION] Language files. SaveLanguageFile returns true when the file was written.
    bool SaveLanguageFile();
    void OpenLanguageFile();
    void CreateLanguageFile();
    void MergeLanguageFile();

    // [SECTION] Machine-translation list
    void ExportMachineList();
    void MergeMachineList();

    // [SECTION] Search filter bar
    void SetupFilterBar();
    void OpenFilter();
    void CloseFilter();
    void RunFilter();

    // [SECTION] Find and replace
    void OpenFindReplace();
    void UpdateFindReplaceTexts();
    void FindReplaceAction();
    void CloseFindReplace();
    void FindReplace(std::string search, std::string replace, std::string replaceMethod, std::string searchMethod);

    // [SECTION] Members, in declaration order (menu and statusbar come from the layout)
    ui::FileSel fileSel;
    FindReplaceDialog findReplaceDlg;
    std::vector<std::string> translationBackup;
    ui::EditField filterField;
    ui::Button filterRunButton;
    ui::Button filterOpenButton;
    ui::Button filterCloseButton;
    bool fileLoaded = false;
    std::string version;
    ui::EditField masterEdit;
    ui::EditField translationEdit;
    ui::GridCtrl grid;
    bool machineTranslation = false;
    bool advanced = false;
    bool allowEditMaster = false;
    bool autoSelect = false;
    bool oneClickEdit = true;
    std::string lastFile;
    std::string currentFile;
    std::string helpPath;

    // The pause after a file was written, with its progress window still shown
    // (1000 ms in the program; tests set 0).
    static void SetWritePause(int milliseconds);

private:
    // The reader front end shared by Open, Create and Merge. AskSaveBeforeReplacing
    // returns false when the command must stop (cancelled, or a save that the
    // translator asked for was not written). ChooseLanguageFile returns false when
    // cancelled. ReadLanguageFile returns false, after telling the translator,
    // when the file exists but cannot be read; a missing file reads as empty.
    bool AskSaveBeforeReplacing();
    bool ChooseLanguageFile(std::string& path);
    bool ReadLanguageFile(const std::string& path, std::string& text);
    // "Unable to read " and the path with the reason; also when a file read whole
    // does not fit in memory once it is taken apart.
    static void TellUnableToRead(const std::string& path, const std::string& reason);
    // Replaces the grid's rows by the file's entries in one step (Create: master
    // texts only); the text is released once read.
    void LoadLanguageRows(std::string&& text, bool withTranslations);
    // The name the save-as selector's choice is written under: ext forced onto
    // it. When that is an existing file other than the one the selector
    // confirmed (any change of the name counts), the translator is asked first;
    // false when they say no. isNew tells whether no file had that name.
    bool ChosenSaveName(const std::string& ext, std::string& path, bool& isNew);
    // Writes data to path under a "Saving" progress window; tells the
    // translator when the file could not be written (Failed). A new name
    // (isNew) where a file has appeared since is replaced only after a Yes
    // (else Declined). Tells about copies that interrupted saves left.
    enum class WriteOutcome { Written, Failed, Declined };
    WriteOutcome WriteFileWithProgress(const std::string& path, const std::string& data, bool isNew);
    WriteOutcome AskToReplaceAndWrite(const std::string& path, const std::string& data);
    // Names the whole copies of the file's old bytes that interrupted saves
    // left beside it; they stay for the translator to decide about.
    static void TellAboutBackupCopies(const std::string& path);
};
