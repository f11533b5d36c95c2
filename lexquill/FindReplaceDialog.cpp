// (being written)
#include "lexquill/lexquill.h"

FindReplaceDialog::FindReplaceDialog() {}
void lexquill::OpenFindReplace() {}
void lexquill::UpdateFindReplaceTexts() {}
void lexquill::FindReplaceAction() {}
void lexquill::CloseFindReplace() {}
