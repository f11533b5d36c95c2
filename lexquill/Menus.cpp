// The menu bar, the option toggles, Help and the two ways to close the window.
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include "base/Path.h"
#include "base/Translate.h"
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

extern char** environ;

namespace {

constexpr int kLoopEnd = 9999;

// Runs program with the given arguments, without a shell, and waits for it.
// Each argument reaches the program whole, whatever characters it holds.
void RunAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return;  // no viewer command: nothing to show
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void lexquill::MainMenu(ui::Bar& bar) {
    bar.Sub("File", [this](ui::Bar& b) { FileMenu(b); });
    bar.Sub("Edit", [this](ui::Bar& b) { EditMenu(b); });
    bar.Sub("Options", [this](ui::Bar& b) { OptionsMenu(b); });
    bar.Add("Help", [this] { ShowHelp(); });
}

void lexquill::FileMenu(ui::Bar& bar) {
    if (machineTranslation) {
        bar.Add("Merge txt file of google translation", [this] { MergeMachineList(); });
        bar.Add("Save as txt file for google translate", [this] { ExportMachineList(); });
    }
    bar.Separator();
    bar.Add("Create new language file", [this] { CreateLanguageFile(); });
    bar.Add("Open language file (.tr)", [this] { OpenLanguageFile(); });
    bar.Add("Save language file (.tr)", [this] { SaveLanguageFile(); });
    bar.Separator();
    if (advanced) {
        bar.Add("Merge language file (.tr)", [this] { MergeLanguageFile(); });
        bar.Separator();
    }
    bar.Add("Quit", [this] { Quit(); });
}

void lexquill::EditMenu(ui::Bar& bar) {
    if (fileLoaded)
        bar.Add(base::t_("Find and Replace"), [this] { OpenFindReplace(); }).Key(ui::K_CTRL_F);
    if (advanced)
        bar.Add(base::t_("Delete Translation"), [this] { DeleteTranslations(); });
}

void lexquill::OptionsMenu(ui::Bar& bar) {
    bar.Add("Advanced", [this] { ToggleAdvanced(); }).Check(advanced);
    bar.Add("One click edit", [this] { ToggleOneClickEdit(); }).Check(oneClickEdit);
    bar.Add("Auto select", [this] { ToggleAutoSelect(); }).Check(autoSelect);
    if (advanced)
        bar.Add("Allow edit master", [this] { ToggleAllowEditMaster(); }).Check(allowEditMaster);
}

// Opens help.pdf in the desktop's viewer. The path is handed to xdg-open as one
// argument, never through a shell, so no character of it can run a command.
void lexquill::ShowHelp() {
    std::string path = base::UnixPath(helpPath);
    if (!base::FileExists(path))
        return;
    // A relative path starting with '-' would read as an option.
    if (path[0] == '-')
        path = "./" + path;
    RunAndWait({"xdg-open", path});
}

// Quit asks like the close box: unsaved changes are never dropped silently.
void lexquill::Quit() { CloseQuery(); }

// Ends the loop unless the grid holds unsaved changes the translator wants kept
// and the save did not write them.
void lexquill::CloseQuery() {
    if (!grid.IsModified()) {
        Break(kLoopEnd);
        return;
    }
    switch (ui::PromptYesNoCancel("QUIT! &File was modified. Do you want to save it?")) {
    case 1:
        if (SaveLanguageFile())
            Break(kLoopEnd);
        break;
    case 0: Break(kLoopEnd); break;
    default: break;
    }
}

void lexquill::ToggleAdvanced() { advanced = !advanced; }

void lexquill::ToggleOneClickEdit() {
    oneClickEdit = !oneClickEdit;
    grid.OneClickEdit(oneClickEdit);
}

void lexquill::ToggleAutoSelect() { autoSelect = !autoSelect; }

void lexquill::ToggleAllowEditMaster() {
    allowEditMaster = !allowEditMaster;
    masterEdit.SetEditable(allowEditMaster);
}
