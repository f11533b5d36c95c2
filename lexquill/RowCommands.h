// The part of the file commands that works on the grid's rows and needs no
// window. Each works on a GridModel: the commands run them inside one
// GridCtrl::ChangeRows step, and tests run them on a model alone.
#pragma once
#include <string>
#include <vector>

#include "ui/GridModel.h"

// Open and Create: the rows a language file gives, row after row (master text,
// translation), both space-marked; without translations every second cell is
// empty. The file's text is released as soon as it is read.
std::vector<std::string> TakeLanguageRows(std::string&& fileText, bool withTranslations);

// Merge: an empty translation of each row whose master text matches an entry's
// is filled with the first such entry's translation; an entry no row matches
// is appended. Leaves the model modified when it was before or when a cell
// changed, unmodified otherwise.
void MergeLanguageRows(ui::GridModel& rows, const std::string& fileText);

// The list merge-back: line i, repaired, fills row i's translation when that is
// empty. Marks the model modified when a cell changed; returns false, changing
// nothing, when the line count is not the row count.
bool MergeMachineLines(ui::GridModel& rows, std::vector<std::string> lines);
