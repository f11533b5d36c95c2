// (being written)
#include "lexquill/lexquill.h"

bool lexquill::Key(ui::dword, int) { return false; }
void lexquill::ChildGotFocus() {}
void lexquill::CopyMasterToTranslation() {}
void lexquill::BeforeRowChange() {}
void lexquill::RowChanged() {}
void lexquill::DeleteTranslations() {}
