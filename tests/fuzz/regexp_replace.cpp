// Regular expressions on arbitrary patterns, replacement texts and subjects,
// given as three parts of the input separated by NUL bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/RegExp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t first = input.find('\0');
    if (first == std::string::npos)
        return 0;
    size_t second = input.find('\0', first + 1);
    if (second == std::string::npos)
        return 0;
    std::string pattern = input.substr(0, first);
    std::string replacement = input.substr(first + 1, second - first - 1);
    std::string subject = input.substr(second + 1);

    base::RegExp re(pattern, base::RegExp::UTF8);
    bool matched = re.Match(subject);
    if (re.IsError() && (matched || re.GetError().empty()))
        std::abort();
    std::string changed = subject;
    int groups = re.Replace(changed, replacement);
    if ((groups >= 0) != matched || (groups < 0 && changed != subject))
        std::abort();
    return 0;
}
