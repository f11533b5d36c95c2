// Regular expressions on arbitrary patterns, replacement texts and subjects,
// given as three parts of the input separated by NUL bytes.
//
// A subject whose first byte is 0x01 to 0x1F is long: the rest of it repeated
// to that many times 32 KiB (up to about a megabyte), so that it is searched
// window by window. The match found there is held against one plain PCRE2
// search of the whole text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/RegExp.h"
#include "tests/fuzz/FuzzInput.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

std::string Lengthen(const std::string& subject) {
    const unsigned char first = subject.empty() ? 0 : static_cast<unsigned char>(subject[0]);
    if (first == 0 || first >= 0x20)
        return subject;
    const std::string unit = subject.substr(1);
    if (unit.empty())
        return unit;
    const size_t size = static_cast<size_t>(first) * 32 * 1024;
    std::string text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text;
}

// One PCRE2 search of the whole subject: the value pcre2_match returns, or 0
// when it was stopped by a limit (then nothing is compared).
int PlainSearch(const std::string& pattern, const std::string& subject) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF, &error,
                                     &offset, nullptr);
    if (!code)
        return PCRE2_ERROR_NOMATCH;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    pcre2_jit_stack* stack = pcre2_jit_stack_create(64 * 1024, 512 * 1024 * 1024, nullptr);
    pcre2_jit_stack_assign(context, nullptr, stack);
    pcre2_set_match_limit(context, 10000000);
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data, context);
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
        rc == PCRE2_ERROR_JIT_STACKLIMIT || rc == PCRE2_ERROR_NOMEMORY)
        rc = 0;  // a limit, not an answer
    pcre2_jit_stack_free(stack);
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    return rc;
}

}  // namespace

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
    std::string subject = Lengthen(input.substr(second + 1));
    const bool isLong = subject.size() > 64 * 1024;

    base::RegExpBudget budget(1.0);  // every search of this input together
    base::RegExp re(pattern, base::RegExp::UTF8);
    re.SetBudget(&budget);
    bool matched = re.Match(subject);
    fuzz::Check(!(re.IsError() && (matched || re.GetError().empty())), "a pattern in error matches nothing");
    std::string changed = subject;
    int groups = re.Replace(changed, replacement);
    if (re.IsRunaway())
        return 0;  // a guard stopped it: nothing more to hold it to
    fuzz::Check((groups >= 0) == matched, "Replace finds what Match finds");
    fuzz::Check(groups >= 0 || changed == subject, "without a match nothing changes");
    if (isLong && !re.IsError()) {
        const int plain = PlainSearch(pattern, subject);
        if (plain != 0) {
            fuzz::Check(matched == (plain > 0), "the windows find what one search finds");
            fuzz::Check(!matched || groups == plain - 1, "the groups of that match");
        }
    }
    return 0;
}
