// Regular expressions on arbitrary patterns, replacement texts and subjects,
// given as three parts of the input separated by NUL bytes.
//
// A subject whose first byte is 0x01 to 0x1F is long: the rest of it repeated
// to that many times 32 KiB (up to about a megabyte), so that it is searched
// window by window; when that byte is odd, a broken byte (a lead byte without
// its continuation) comes between the repetitions. The match found there is
// held against one plain PCRE2 search of the whole text.
//
// Subjects that are not UTF-8 are searched in their valid parts; the bytes
// that are not part of a character stay as they were.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/RegExp.h"
#include "base/Text.h"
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
    text.reserve(size + 2 * unit.size());
    while (text.size() < size) {
        text += unit;
        if (first % 2)
            text += '\xC3';
    }
    return text;
}

// The bytes of s that are not part of a valid UTF-8 character, in order.
std::string BrokenBytes(const std::string& s) {
    std::string broken;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (base::IsValidUtf8(s.substr(i, length)) && i + length <= s.size()) {
            i += length;
        } else {
            broken += s[i];
            i++;
        }
    }
    return broken;
}

// Ends a search once its deadline has passed.
int CheckDeadline(pcre2_callout_block*, void* deadline) {
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(deadline) ? -1 : 0;
}

// One PCRE2 search of the whole subject by the JIT, as the windows search:
// the value pcre2_match returns, or 0 when it was stopped by a limit (then
// nothing is compared). The JIT does not count every step against its match
// limit, so a callout before every item ends the search after a few seconds.
int PlainSearch(const std::string& pattern, const std::string& subject) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_AUTO_CALLOUT, &error, &offset, nullptr);
    if (!code)
        return PCRE2_ERROR_NOMATCH;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    pcre2_jit_stack* stack = pcre2_jit_stack_create(64 * 1024, 512 * 1024 * 1024, nullptr);
    pcre2_jit_stack_assign(context, nullptr, stack);
    pcre2_set_match_limit(context, 10000000);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    pcre2_set_callout(context, CheckDeadline, &deadline);
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data, context);
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH)
        rc = 0;  // a limit or the deadline, not an answer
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
    if (base::IsValidUtf8(replacement))
        fuzz::Check(BrokenBytes(changed) == BrokenBytes(subject), "the broken bytes stay as they were");
    if (isLong && !re.IsError()) {
        const int plain = PlainSearch(pattern, subject);
        if (plain != 0) {
            fuzz::Check(matched == (plain > 0), "the windows find what one search finds");
            fuzz::Check(!matched || groups == plain - 1, "the groups of that match");
        }
    }
    return 0;
}
