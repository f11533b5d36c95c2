// (being written)
#include "lexquill/lexquill.h"

void lexquill::ExportMachineList() {}
void lexquill::MergeMachineList() {}
