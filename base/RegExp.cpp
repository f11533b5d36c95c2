#include "base/RegExp.h"

#include <algorithm>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace base {

namespace {

// Bounds the work of one match, so a pattern with catastrophic backtracking
// gives up (counted as no match) instead of hanging the editor.
constexpr uint32_t kMatchLimit = 1000000;
constexpr uint32_t kDepthLimit = 10000;

struct Span {
    size_t start, end;
};

// The texts between each '(' and the next ')' of r, left to right.
std::vector<std::string> ReplacementPieces(const std::string& r) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    for (;;) {
        size_t open = r.find('(', pos);
        if (open == std::string::npos)
            break;
        size_t close = r.find(')', open + 1);
        if (close == std::string::npos)
            break;
        pieces.push_back(r.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    return pieces;
}

}  // namespace

struct RegExp::Impl {
    int options = 0;
    std::string pattern;
    bool compiled = false;
    bool runaway = false;
    int errorCode = 0;
    size_t errorOffset = 0;
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* matchContext = nullptr;

    ~Impl() { Release(); }

    void Release() {
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
        pcre2_match_context_free(matchContext);
        matchData = nullptr;
        code = nullptr;
        matchContext = nullptr;
        compiled = false;
        runaway = false;
        errorCode = 0;
    }

    bool Compile() {
        if (compiled)
            return code != nullptr;
        compiled = true;
        uint32_t flags = (options & UTF8) ? PCRE2_UTF : 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode, &offset,
                             nullptr);
        if (!code) {
            errorOffset = offset;
            return false;
        }
        errorCode = 0;
        matchData = pcre2_match_data_create_from_pattern(code, nullptr);
        matchContext = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(matchContext, kMatchLimit);
        pcre2_set_depth_limit(matchContext, kDepthLimit);
        return true;
    }

    // Runs the pattern on s; the match data then holds the first match.
    bool Run(const std::string& s) {
        if (!Compile() || runaway)
            return false;
        // In UTF mode PCRE2 checks the subject and reports invalid UTF-8 as an error.
        int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), 0, 0, matchData, matchContext);
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
            runaway = true;
        return rc >= 0;
    }
};

RegExp::RegExp(int options) : impl(new Impl) { impl->options = options; }

RegExp::RegExp(const std::string& pattern, int options) : RegExp(options) { impl->pattern = pattern; }

RegExp::~RegExp() = default;

void RegExp::SetPattern(const std::string& pattern) {
    impl->Release();
    impl->pattern = pattern;
}

bool RegExp::Compile() { return impl->Compile(); }

bool RegExp::IsError() { return !impl->Compile(); }

std::string RegExp::GetError() {
    if (impl->Compile())
        return std::string();
    PCRE2_UCHAR buf[256];
    int n = pcre2_get_error_message(impl->errorCode, buf, sizeof buf);
    if (n < 0)
        return "invalid regular expression";
    return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

bool RegExp::Match(const std::string& s) { return impl->Run(s); }

bool RegExp::IsRunaway() const { return impl->runaway; }

int RegExp::Replace(std::string& s, const std::string& r) {
    if (!impl->Run(s))
        return -1;
    uint32_t groups = 0;
    pcre2_pattern_info(impl->code, PCRE2_INFO_CAPTURECOUNT, &groups);
    uint32_t pairs = pcre2_get_ovector_count(impl->matchData);
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(impl->matchData);
    std::vector<std::string> pieces = ReplacementPieces(r);

    // Groups that matched non-empty text, in the order of their opening parenthesis.
    // A group nested in (or overlapping) one taken before is left to that one's
    // replacement, so no two replacements touch the same bytes.
    struct Change {
        Span span;
        const std::string* piece;
    };
    static const std::string kDeleted;
    std::vector<Change> changes;
    for (uint32_t i = 1; i <= groups && i < pairs; ++i) {
        PCRE2_SIZE start = ovector[2 * i], end = ovector[2 * i + 1];
        if (start == PCRE2_UNSET || end == PCRE2_UNSET || end <= start || end > s.size())
            continue;
        bool overlaps = false;
        for (const Change& c : changes)
            overlaps = overlaps || (start < c.span.end && c.span.start < end);
        if (overlaps)
            continue;
        changes.push_back({{start, end}, i <= pieces.size() ? &pieces[i - 1] : &kDeleted});
    }
    // From the last position to the first, so earlier offsets stay valid.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.span.start > b.span.start; });
    for (const Change& c : changes)
        s.replace(c.span.start, c.span.end - c.span.start, *c.piece);
    return static_cast<int>(groups);
}

}  // namespace base
