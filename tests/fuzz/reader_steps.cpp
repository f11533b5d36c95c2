// The readers of text files on arbitrary bytes: the language-file reader held
// against its steps (the normalising replacements, the split into lines and the
// quote-aware field splitter), the start-up loader's parser of language files,
// and the case-insensitive replace of find and replace with parts of the input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Text.h"
#include "base/Translate.h"
#include "lexquill/TextFunctions.h"
#include "tests/LanguageFileReading.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    base::InterfaceTextFile parsed;
    if (base::ParseInterfaceTextFile(input, parsed)) {
        // Whatever parses is stored as translations without trouble.
        for (const auto& entry : parsed.texts)
            base::AddTranslation(entry.first, entry.second);
        base::ClearTranslations();
    }

    std::string text = ReplaceAll(input, "\t", "");
    text = ReplaceAll(text, "\r", "");
    text = ReplaceAll(text, "\"\n\"", "");
    text = ReplaceAll(text, ",\n", ",");
    text = ReplaceAll(text, "\";", "\"");
    for (const std::string& line : base::Split(text, "\n", true)) {
        std::vector<std::string> fields = SplitCsv(line, ',');
        Check(!fields.empty());
        size_t total = 0;
        for (const std::string& f : fields)
            total += f.size();
        Check(total <= line.size());
    }

    // The reader gives the lines the steps give, with the same fields wherever
    // the steps give every field whole.
    const std::vector<LanguageLine> read = ReadLanguageLines(input);
    const std::vector<StepsLine> steps = LanguageLinesByTheSteps(input);
    Check(read.size() == steps.size());
    for (size_t i = 0; i < read.size(); i++) {
        const LanguageLine& expected = steps[i].line;
        if (steps[i].whole)
            Check(read[i].master == expected.master && read[i].translation == expected.translation &&
                  read[i].hasTranslation == expected.hasTranslation);
    }

    // The first line is the search text, the second the replacement, the rest the text.
    size_t first = input.find('\n');
    if (first == std::string::npos)
        return 0;
    size_t second = input.find('\n', first + 1);
    if (second == std::string::npos)
        return 0;
    std::string search = input.substr(0, first);
    std::string replacement = input.substr(first + 1, second - first - 1);
    std::string body = input.substr(second + 1);
    std::string replaced = ReplaceAllNoCase(body, search, replacement);
    // Matches follow whole characters, so valid UTF-8 stays valid.
    if (base::IsValidUtf8(body) && base::IsValidUtf8(replacement))
        Check(base::IsValidUtf8(replaced));
    if (search.empty() || base::ToLower(body).find(base::ToLower(search)) == std::string::npos)
        Check(replaced == body);
    return 0;
}
