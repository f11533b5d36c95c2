// Every text the editor itself looks up through t_, registered once so that
// --export-tr can write them all for a translator. The ui layer registers the
// texts of its own widgets (the grid's commands, the progress window) where it
// uses them.
#include "lexquill/InterfaceTexts.h"

#include "base/Translate.h"
#include "lexquill/lexquillLayout.h"

namespace {

const char* const kInterfaceTexts[] = {
    // The main window
    StatusHintText,
    "Find and Replace",
    "Delete Translation",
    // The filter bar's tips
    "Open search filter",
    "Close search filter",
    "Search for criteria and filter results",
    // The find-and-replace dialog
    "Match",
    "Change",
    "Search for",
    "Replace with",
    "Close",
    "Find/Replace",
    "Warning! This action cannot be undone.",
    "and replace with this",
    "Exact match",
    "Contains",
    "Begins with",
    "Regex",
    "REPLACE",
    "APPEND",
    "PREPEND",
    "Search from begining of cell for this",
    "Search for cell content that matches this",
    "Search anywhere in cell for this",
    "Search anywhere in cell for this regex pattern",
    "and replace ALL cell contents with this",
    "and replace matching text with this",
    "and replace first match with this",
    "and append cell contents with this",
    "and append matching text with this",
    "and prepend with",
    "and prepend matching text with this",
    // The find-and-replace reports
    "Replaced",
    "occurrences of",
    "with",
    "Accept Changes",
    "Did not find",
    "Appended",
    "Prepended",
};

}  // namespace

void RegisterEditorInterfaceTexts() {
    for (const char* text : kInterfaceTexts)
        base::RegisterInterfaceText(text);
}

// Before main, so that --export-tr finds every text.
static const bool registeredAtStartup = (RegisterEditorInterfaceTexts(), true);
