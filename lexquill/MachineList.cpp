// The machine-translation list: exporting the master texts one per line and
// merging the translated list back into the empty translations.
#include "lexquill/MachineList.h"

#include "base/Path.h"
#include "base/Text.h"
#include "lexquill/RowCommands.h"
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

// [SECTION] List format

std::string MachineListLine(const std::string& master) {
    // Example: "a\vb\vc" has its first pair at 1; removing the pairs gives "abc", and cutting at 1
    // gives "bc".
    size_t first = master.find("\\v");
    if (first == std::string::npos)
        return master;
    // The text before the first pair holds no pair, so it keeps its length.
    return base::Replace(master, "\\v", "").substr(first);
}

// Empty lines are dropped, so a list exported with an empty line (an empty master, or one ending
// in its first pair) comes back short, and MergeMachineList refuses it on length.
std::vector<std::string> SplitMachineList(const std::string& text) { return base::Split(text, "\n"); }

std::string RepairMachineLine(std::string line) {
    static const char* const repairs[][2] = {
        {"\"", "'"},   {" \\ n", "\\n"},       {" \\ N", "\\n"},       {"\\ n", "\\n"}, {"\\ N", "\\n"},
        {"& ", "&"},   {" \\ 001]", "\\001]"}, {"\\ 001]", "\\001]"},  {"% s", " %s"},  {"\\ t", "\\t"},
        {"l +", "l+"}, {"t +", "t+"},          {" \\ 001 ", " \\001"}, {"% D%", "%d%"}, {"% S%", "%s%"},
    };
    for (const auto& repair : repairs)
        line = base::Replace(line, repair[0], repair[1]);
    return line;
}

// [SECTION] Commands

void lexquill::ExportMachineList() {
    fileSel.ClearTypes();
    fileSel.Type("Text Files", "*.txt");
    fileSel.DefaultExt("txt");
    // Unlike the language-file save, no folder or file is set first; the selector keeps what it
    // last showed.
    if (!fileSel.ExecuteSaveAs("Save List for google translation"))
        return;
    std::string path;
    bool isNew = false;
    if (!ChosenSaveName(".txt", path, isNew))
        return;
    const std::string lastBefore = lastFile;
    lastFile = path;
    std::string data;
    const int count = grid.GetCount();
    data.reserve((size_t)count * 32);
    for (int i = 0; i < count; i++) {
        // One line per row, empty ones included, so a line's index is its row's index.
        data += MachineListLine(grid.Get(i, 0));
        data += '\n';
    }
    if (WriteFileWithProgress(path, data, isNew) == WriteOutcome::Declined)
        lastFile = lastBefore;
}

void lexquill::MergeMachineList() {
    fileSel.ClearTypes();
    fileSel.Types("Google Files\t *.txt");
    if (!fileSel.ExecuteOpen("Select google translation File"))
        return;
    std::string path = base::UnixPath(fileSel.GetFile(0)), text, reason;
    if (base::ReadWholeFile(path, text, &reason) == base::ReadStatus::Unreadable) {
        TellUnableToRead(path, reason);
        return;
    }
    lastFile.clear();
    std::vector<std::string> lines = SplitMachineList(text);
    // The text is freed before the merge; only the lines stay.
    std::string().swap(text);
    // MergeMachineLines checks the count again, but this check tells the user.
    if ((int)lines.size() != grid.GetCount()) {
        ui::PromptOK("Length of translation file differ");
        return;
    }
    grid.ChangeRows([&](ui::GridModel& rows) { MergeMachineLines(rows, std::move(lines)); });
}
