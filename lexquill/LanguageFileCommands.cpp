// (being written)
#include "lexquill/lexquill.h"

bool lexquill::SaveLanguageFile() { return false; }
void lexquill::OpenLanguageFile() {}
void lexquill::CreateLanguageFile() {}
bool lexquill::AskSaveBeforeReplacing() { return false; }
bool lexquill::ChooseLanguageFile(std::string&) { return false; }
bool lexquill::ReadLanguageFile(const std::string&, std::string&) { return false; }
void lexquill::MergeLanguageFile() {}
