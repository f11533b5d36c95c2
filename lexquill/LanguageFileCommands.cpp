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

// Milliseconds the progress window stays up after a successful write before it is closed;
// SetWritePause changes it, and 0 closes the window at once.
int writePauseMs = 1000;

// Where the language-file selectors start: the current file's folder, else the executable's.
std::string StartFolder(const std::string& currentFile) {
    // With no current file yet, the selector starts in the folder of the executable.
    const std::string& anchor = currentFile.empty() ? base::GetExeFilePath() : currentFile;
    return base::UnixPath(base::GetFileDirectory(anchor));
}

}  // namespace

void lexquill::SetWritePause(int milliseconds) { writePauseMs = milliseconds; }

// [SECTION] Writing a file

lexquill::WriteOutcome lexquill::WriteFileWithProgress(const std::string& path, const std::string& data, bool isNew) {
    base::FileSaver saver;
    // With isNew set, Open fails when a file appeared under a name that was free when chosen;
    // NameTaken sets that case apart from other failures, and it is written only after the user
    // agrees to replace it.
    if (!saver.Open(path, nullptr, isNew)) {
        if (saver.NameTaken())
            return AskToReplaceAndWrite(path, data);
        ui::Exclamation("Unable to open " + ui::DeQtf(path));
        return WriteOutcome::Failed;
    }
    ui::Progress progress;
    progress.Create();
    progress.SetText("Saving '" + base::GetFileName(path) + "'");
    progress.Set(0, 0);
    progress.SetFocus();
    std::string error;
    if (!saver.Write(data, &error)) {
        // The progress window is cancelled before any prompt or message is shown.
        progress.Cancel();
        if (saver.NameTaken())
            return AskToReplaceAndWrite(path, data);
        ui::Exclamation("Unable to write " + ui::DeQtf(path + ": " + error));
        return WriteOutcome::Failed;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(writePauseMs));
    progress.Cancel();
    // A save that succeeded still reports backup copies left by an earlier save that did not end.
    TellAboutBackupCopies(path);
    return WriteOutcome::Written;
}

// A name that was free when it was chosen now holds a file (another program
// saved there meanwhile): it is replaced only after a Yes.
lexquill::WriteOutcome lexquill::AskToReplaceAndWrite(const std::string& path, const std::string& data) {
    if (!ui::FileSel::MayReplace(path))
        return WriteOutcome::Declined;
    // isNew is now false, so the file that took the name is accepted as the target.
    return WriteFileWithProgress(path, data, false);
}

void lexquill::TellAboutBackupCopies(const std::string& path) {
    std::vector<std::string> copies = base::FindBackupCopies(path);
    if (copies.empty())
        return;
    std::string list;
    for (const std::string& copy : copies)
        list += "&" + ui::DeQtf(copy);
    ui::PromptOK("A save of " + ui::DeQtf(base::GetFileName(path)) +
                 " did not end. A whole copy of the file as it was before is kept in:" + list +
                 "&It is left in place: check it, and remove it when you no longer need it.");
}

bool lexquill::ChosenSaveName(const std::string& ext, std::string& path, bool& isNew) {
    // Compared with the name exactly as confirmed: forcing the extension also
    // turns backslashes into slashes.
    const std::string confirmed = fileSel.GetFile(0);
    path = base::ForceExt(confirmed, ext);
    // isNew records whether the name is free at this moment, and the write uses it to notice a
    // file that appears before it.
    isNew = !base::FileExists(path);
    // The selector has already asked about the confirmed name; only a name that forcing the
    // extension changed needs its own confirmation.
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
    bool isNew = false;
    if (!ChosenSaveName(".tr", path, isNew))
        return false;
    // Both names are set before the write and restored only when the replace is declined; a failed
    // write keeps the new names.
    const std::string lastBefore = lastFile, currentBefore = currentFile;
    lastFile = path;
    currentFile = path;

    std::string data =
        WriteLanguageFile(path, (size_t)grid.GetCount(),
                          [&](size_t row, int column) -> const std::string& { return grid.GetRef((int)row, column); });
    WriteOutcome outcome = WriteFileWithProgress(path, data, isNew);
    if (outcome == WriteOutcome::Declined) {
        lastFile = lastBefore;
        currentFile = currentBefore;
    }
    if (outcome != WriteOutcome::Written)
        return false;
    // Only a written file clears the modified mark; after Failed or Declined, closing still asks
    // to save.
    grid.ClearModify();
    return true;
}

// [SECTION] Reader front end

bool lexquill::AskSaveBeforeReplacing() {
    if (!grid.IsModified())
        return true;
    int answer = ui::PromptYesNoCancel("The current file was modified. Do you want to save it?");
    // A negative answer (Cancel) keeps the rows and stops the caller; 0 (No) drops the changes;
    // Yes goes on only if the save writes the file.
    if (answer < 0)
        return false;
    return answer == 0 || SaveLanguageFile();
}

bool lexquill::ChooseLanguageFile(std::string& path) {
    // A selector of its own, so the types and files set on fileSel for saving stay untouched.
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
    // Only Unreadable stops the command; any other status goes on with the text as read.
    if (base::ReadWholeFile(path, text, &reason) == base::ReadStatus::Unreadable) {
        TellUnableToRead(path, reason);
        return false;
    }
    return true;
}

// [SECTION] Opening and creating

void lexquill::LoadLanguageRows(std::string&& text, bool withTranslations) {
    // TakeLanguageRows releases the file text once the rows are built, so the bytes are not held
    // beside the grid afterwards.
    grid.SetRows(TakeLanguageRows(std::move(text), withTranslations));
    // A file just loaded counts as unmodified, so closing right away does not ask to save.
    grid.ClearModify();
    grid.Enable(true);
    fileLoaded = true;
}

void lexquill::OpenLanguageFile() {
    std::string path, text;
    if (!AskSaveBeforeReplacing() || !ChooseLanguageFile(path) || !ReadLanguageFile(path, text))
        return;
    // Only running out of memory is caught; it is reported like a read failure with the ENOMEM
    // text, and currentFile stays as it was.
    try {
        LoadLanguageRows(std::move(text), true);
    } catch (const std::bad_alloc&) {
        TellUnableToRead(path, std::strerror(ENOMEM));
        return;
    }
    currentFile = path;
    lastFile.clear();
    // The translation column's header names the file that was opened.
    grid.SetFixed(0, 1, "Translation " + base::GetFileName(path));
    TellAboutBackupCopies(path);
}

void lexquill::CreateLanguageFile() {
    std::string path, text;
    if (!AskSaveBeforeReplacing() || !ChooseLanguageFile(path) || !ReadLanguageFile(path, text))
        return;
    try {
        // Only the masters are taken: every translation cell starts empty, and the column header
        // names no file.
        LoadLanguageRows(std::move(text), false);
    } catch (const std::bad_alloc&) {
        TellUnableToRead(path, std::strerror(ENOMEM));
        return;
    }
    // The file that was read becomes currentFile, so the save selector starts in its folder and
    // proposes its name.
    currentFile = path;
    lastFile.clear();
    grid.SetFixed(0, 1, "Translation ");
    TellAboutBackupCopies(path);
}
