// The merge command: a second language file fills the grid's empty
// translations and adds the entries the grid lacks (MergeLanguageRows).
#include <string>

#include "lexquill/RowCommands.h"
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

void lexquill::MergeLanguageFile() {
    if (ui::PromptYesNo("A merge cannot be undone. Do you want to continue?") != 1)
        return;
    std::string path, text;
    if (!ChooseLanguageFile(path) || !ReadLanguageFile(path, text))
        return;
    lastFile.clear();
    grid.Enable(true);
    grid.ChangeRows([&](ui::GridModel& rows) { MergeLanguageRows(rows, text); });
    fileLoaded = true;
}
