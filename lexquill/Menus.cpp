// (being written)
#include "lexquill/lexquill.h"

void lexquill::MainMenu(ui::Bar&) {}
void lexquill::FileMenu(ui::Bar&) {}
void lexquill::EditMenu(ui::Bar&) {}
void lexquill::OptionsMenu(ui::Bar&) {}
void lexquill::ShowHelp() {}
void lexquill::Quit() {}
void lexquill::CloseQuery() {}
void lexquill::ToggleAdvanced() {}
void lexquill::ToggleOneClickEdit() {}
void lexquill::ToggleAutoSelect() {}
void lexquill::ToggleAllowEditMaster() {}
