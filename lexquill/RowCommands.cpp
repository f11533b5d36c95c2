// The file commands' work on the grid's rows, without a window: the rows a
// language file gives on Open and Create, the merge of a second language file
// and the merge-back of the machine-translation list.
#include "lexquill/RowCommands.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexquill/LanguageFile.h"

// [SECTION] Opening and creating

std::vector<std::string> TakeLanguageRows(std::string&& fileText, bool withTranslations) {
    std::vector<std::string> cells;
    // A written entry takes about 64 bytes.
    cells.reserve(fileText.size() / 64 * 2);
    ForEachLanguageLine(fileText, [&](std::string_view master, std::string_view translation, bool) {
        if (master.empty())
            return;
        cells.push_back(MarkSpaces(std::string(master)));
        cells.push_back(withTranslations ? MarkSpaces(std::string(translation)) : std::string());
    });
    std::string().swap(fileText);
    return cells;
}
