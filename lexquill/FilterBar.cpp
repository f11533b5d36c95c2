// (being written)
#include "lexquill/lexquill.h"

void lexquill::SetupFilterBar() {}
void lexquill::OpenFilter() {}
void lexquill::CloseFilter() {}
void lexquill::RunFilter() {}
