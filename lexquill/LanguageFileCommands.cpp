// Saving, opening and creating language files, and the reader front end that
// merging shares.

#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/Path.h"
#include "base/SaveFile.h"
#include "lexquill/LanguageFile.h"
#include "lexquill/RowCommands.h"
#include "lexquill/lexquill.h"
#include "ui/Progress.h"
#include "ui/Prompt.h"

namespace {

int writePauseMs = 1000;

// Where the language-file selectors start: the current file's folder, else the executable's.
std::string StartFolder(const std::string& currentFile) {
    const std::string& anchor = currentFile.empty() ? base::GetExeFilePath() : currentFile;
    return base::UnixPath(base::GetFileDirectory(anchor));
}

}  // namespace

void lexquill::SetWritePause(int milliseconds) { writePauseMs = milliseconds; }

// [SECTION] Writing a file

bool lexquill::WriteFileWithProgress(const std::string& path, const std::string& data) {
    base::FileSaver saver;
    if (!saver.Open(path)) {
        ui::Exclamation("Unable to open " + ui::DeQtf(path));
        return false;
    }
    ui::Progress progress;
    progress.Create();
    progress.SetText("Saving '" + base::GetFileName(path) + "'");
    progress.Set(0, 0);
    progress.SetFocus();
    std::string error;
    if (!saver.Write(data, &error)) {
        progress.Cancel();
        ui::Exclamation("Unable to write " + ui::DeQtf(path + ": " + error));
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(writePauseMs));
    progress.Cancel();
    return true;
}

bool lexquill::ChosenSaveName(const std::string& ext, std::string& path) {
    const std::string confirmed = base::UnixPath(fileSel.GetFile(0));
    path = base::ForceExt(confirmed, ext);
    return path == confirmed || ui::FileSel::MayReplace(path);
}

// [SECTION] Saving

bool lexquill::SaveLanguageFile() {
    fileSel.ClearTypes();
    fileSel.ClearFiles();
    fileSel.Type("Language Files", "*.tr");
    fileSel.DefaultExt("tr");
    fileSel.ActiveDir(StartFolder(currentFile));
    if (!currentFile.empty())
        fileSel.Set(base::UnixPath(base::GetFileName(currentFile)));
    if (!fileSel.ExecuteSaveAs("Save Language file (save as format EN-EN.UTF-8.tr"))
        return false;
    std::string path;
    if (!ChosenSaveName(".tr", path))
        return false;
    lastFile = path;
    currentFile = path;

    std::string data =
        WriteLanguageFile(path, (size_t)grid.GetCount(),
                          [&](size_t row, int column) -> const std::string& { return grid.GetRef((int)row, column); });
    if (!WriteFileWithProgress(path, data))
        return false;
    grid.ClearModify();
    return true;
}

// [SECTION] Reader front end

bool lexquill::AskSaveBeforeReplacing() {
    if (!grid.IsModified())
        return true;
    int answer = ui::PromptYesNoCancel("The current file was modified. Do you want to save it?");
    if (answer < 0)
        return false;
    return answer == 0 || SaveLanguageFile();
}

bool lexquill::ChooseLanguageFile(std::string& path) {
    ui::FileSel sel;
    sel.ClearTypes();
    sel.Types("Language Files\t*.tr");
    sel.ActiveDir(StartFolder(currentFile));
    if (!sel.ExecuteOpen())
        return false;
    path = sel.GetFile(0);
    return true;
}

void lexquill::TellUnableToRead(const std::string& path, const std::string& reason) {
    ui::Exclamation("Unable to read " + ui::DeQtf(path + ": " + reason));
}

bool lexquill::ReadLanguageFile(const std::string& path, std::string& text) {
    std::string reason;
    if (base::ReadWholeFile(path, text, &reason) == base::ReadStatus::Unreadable) {
        TellUnableToRead(path, reason);
        return false;
    }
    return true;
}

// [SECTION] Opening and creating

void lexquill::LoadLanguageRows(std::string&& text, bool withTranslations) {
    grid.SetRows(TakeLanguageRows(std::move(text), withTranslations));
    grid.ClearModify();
    grid.Enable(true);
    fileLoaded = true;
}

void lexquill::OpenLanguageFile() {
    std::string path, text;
    if (!AskSaveBeforeReplacing() || !ChooseLanguageFile(path) || !ReadLanguageFile(path, text))
        return;
    try {
        LoadLanguageRows(std::move(text), true);
    } catch (const std::bad_alloc&) {
        TellUnableToRead(path, std::strerror(ENOMEM));
        return;
    }
    currentFile = path;
    lastFile.clear();
    grid.SetFixed(0, 1, "Translation " + base::GetFileName(path));
}

void lexquill::CreateLanguageFile() {
    std::string path, text;
    if (!AskSaveBeforeReplacing() || !ChooseLanguageFile(path) || !ReadLanguageFile(path, text))
        return;
    try {
        LoadLanguageRows(std::move(text), false);
    } catch (const std::bad_alloc&) {
        TellUnableToRead(path, std::strerror(ENOMEM));
        return;
    }
    currentFile = path;
    lastFile.clear();
    grid.SetFixed(0, 1, "Translation ");
}
