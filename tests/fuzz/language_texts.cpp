// The start-up loader's parser of language files on arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    base::LanguageTexts parsed;
    if (base::ParseLanguageTexts(std::string(reinterpret_cast<const char*>(data), size), parsed)) {
        // Whatever parses is stored as translations without trouble.
        for (const auto& entry : parsed.texts)
            base::AddTranslation(entry.first, entry.second);
        base::ClearTranslations();
    }
    return 0;
}
