// (being written)
#include "lexquill/lexquill.h"

void lexquill::FindReplace(std::string, std::string, std::string, std::string) {}
