// (being written)
#include "lexquill/lexquill.h"

FeatureSet FeaturesForExeName(const std::string&) { return {}; }
lexquill::lexquill() {}
lexquill::~lexquill() {}
void GuiMain() {}
