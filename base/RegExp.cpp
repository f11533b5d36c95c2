#include "base/RegExp.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace base {

namespace {

// Work allowed to one search from one start position: a base and a share per
// byte of the text, as a linear pattern may count a step or two per byte.
// PCRE2 counts it afresh at every position the search tries, so it stops a
// pattern that backtracks catastrophically at some position (within tens of
// milliseconds on short texts), while a search that is merely slow at many
// positions is bounded by the run's budget instead.
constexpr uint64_t kMatchLimitBase = 10000000;
constexpr uint64_t kMatchLimitPerByte = 8;
uint32_t MatchLimit(size_t subjectSize) {
    return static_cast<uint32_t>(std::min<uint64_t>(kMatchLimitBase + kMatchLimitPerByte * subjectSize, UINT32_MAX));
}

// The JIT keeps its backtracking frames on a stack of its own. A pattern with
// a repeated group needs some 30 bytes of it per repetition; 512 MiB lets such
// a pattern run over a cell of 10 MB. The memory is reserved, and only what a
// search touches is ever used.
constexpr size_t kJitStackStart = 64 * 1024;
constexpr size_t kJitStackMax = 512u * 1024 * 1024;

// The interpreter keeps its frames on the heap, some 300 bytes per repetition:
// it may take 512 bytes per byte of the text, up to 1 GiB.
constexpr uint64_t kHeapLimitBaseKiB = 64 * 1024;
constexpr uint64_t kHeapLimitMaxKiB = 1024 * 1024;
uint32_t HeapLimitKiB(size_t subjectSize) {
    return static_cast<uint32_t>(std::min<uint64_t>(kHeapLimitBaseKiB + subjectSize / 2, kHeapLimitMaxKiB));
}

// A text longer than kWindowedFrom is searched in windows of start positions,
// so that the run's budget is looked at between them: a pattern may be slow at
// every position of a long text. The first window is small; a window that took
// little time is followed by one twice as large, one that took long by one
// half as large.
constexpr size_t kWindowedFrom = 256;
constexpr size_t kFirstWindow = 64;
constexpr size_t kSmallestWindow = 8;
constexpr double kQuickWindow = 0.002, kSlowWindow = 0.02;  // seconds

// Reading the clock costs as much as a short search: searches of short texts
// are timed one in kSampleEvery, and that time counts for all of them.
constexpr unsigned kSampleEvery = 32;

// Not a PCRE2 code: the run's budget ran out between two windows.
constexpr int kOverBudget = -100000;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One JIT stack per thread, shared by every pattern searched on it.
pcre2_jit_stack* JitStack() {
    struct Holder {
        pcre2_jit_stack* stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        ~Holder() { pcre2_jit_stack_free(stack); }
    };
    thread_local Holder holder;
    return holder.stack;
}

bool IsGuardStop(int rc) {
    return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
           rc == PCRE2_ERROR_JIT_STACKLIMIT || rc == PCRE2_ERROR_NOMEMORY;
}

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

RegExpBudget::RegExpBudget(double baseSeconds, double secondsPerByte) : allowed(baseSeconds), perByte(secondsPerByte) {}

void RegExpBudget::Charge(size_t bytes, double seconds) {
    allowed += static_cast<double>(bytes) * perByte;
    spent += seconds;
}

struct RegExp::Impl {
    enum class Stop { None, Runaway, OverBudget };

    int options = 0;
    std::string pattern;
    bool compiled = false;
    bool jitted = false;
    Stop stop = Stop::None;
    int lastResult = PCRE2_ERROR_NOMATCH;
    unsigned untimed = 0;                    // short searches since the last timed one
    size_t uncharged = 0;                    // the bytes they searched
    uint32_t matchLimit = 0, heapLimit = 0;  // as last set in matchContext
    PCRE2_SIZE offsetLimit = PCRE2_UNSET;
    bool stackAssigned = false;
    int errorCode = 0;
    size_t errorOffset = 0;
    RegExpBudget* budget = nullptr;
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
        jitted = false;
        matchLimit = heapLimit = 0;
        offsetLimit = PCRE2_UNSET;
        stackAssigned = false;
        stop = Stop::None;
        lastResult = PCRE2_ERROR_NOMATCH;
        errorCode = 0;
    }

    bool Compile() {
        if (compiled)
            return code != nullptr;
        compiled = true;
        uint32_t flags = PCRE2_USE_OFFSET_LIMIT | ((options & UTF8) ? PCRE2_UTF : 0);
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode, &offset,
                             nullptr);
        if (!code) {
            errorOffset = offset;
            return false;
        }
        errorCode = 0;
        // Where the JIT is not available (or refuses the pattern) the interpreter searches.
        jitted = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
        matchData = pcre2_match_data_create_from_pattern(code, nullptr);
        matchContext = pcre2_match_context_create(nullptr);
        pcre2_set_depth_limit(matchContext, UINT32_MAX);  // the heap limit bounds the interpreter's frames
        return true;
    }

    // One pcre2_match from start position from, trying no start beyond last.
    int Search(const std::string& s, size_t from, PCRE2_SIZE last, uint32_t flags) {
        if (last != offsetLimit)
            pcre2_set_offset_limit(matchContext, offsetLimit = last);
        // The limits follow the length in steps of 64 KiB, so that texts of
        // similar length need not set them again.
        const size_t sizeStep = ((s.size() >> 16) + 1) << 16;
        if (uint32_t limit = MatchLimit(sizeStep); limit != matchLimit)
            pcre2_set_match_limit(matchContext, matchLimit = limit);
        if (uint32_t limit = HeapLimitKiB(sizeStep); limit != heapLimit)
            pcre2_set_heap_limit(matchContext, heapLimit = limit);
        if (jitted && !stackAssigned) {
            pcre2_jit_stack_assign(matchContext, nullptr, JitStack());  // this object is used on one thread
            stackAssigned = true;
        }
        auto subject = reinterpret_cast<PCRE2_SPTR>(s.data());
        // The JIT's own entry skips the checks of pcre2_match, that of UTF-8 among them.
        const bool checked = (flags & PCRE2_NO_UTF_CHECK) || !(options & UTF8);
        int rc = jitted && checked ? pcre2_jit_match(code, subject, s.size(), from, 0, matchData, matchContext)
                                   : pcre2_match(code, subject, s.size(), from, flags, matchData, matchContext);
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT)  // the interpreter's frames live on the heap, which may have room
            rc = pcre2_match(code, subject, s.size(), from, flags | PCRE2_NO_JIT, matchData, matchContext);
        return rc;
    }

    void Charge(size_t bytes, double seconds) {
        if (budget)
            budget->Charge(bytes, seconds);
    }

    bool OverBudget() const { return budget && budget->IsExhausted(); }

    // A long text, window by window, with the budget looked at between them.
    int SearchInWindows(const std::string& s, uint32_t flags) {
        size_t window = kFirstWindow;
        for (size_t from = 0;;) {
            const size_t last = from + window - 1;
            const bool final = last >= s.size();
            const Clock::time_point start = Clock::now();
            int rc = Search(s, from, final ? PCRE2_UNSET : last, flags);
            const double seconds = SecondsSince(start);
            if (rc != PCRE2_ERROR_NOMATCH || final) {
                Charge(s.size() - from, seconds);  // a match may have read the whole rest
                return rc;
            }
            Charge(window, seconds);
            if (OverBudget())
                return kOverBudget;
            if (seconds < kQuickWindow)
                window *= 2;
            else if (seconds > kSlowWindow)
                window = std::max(window / 2, kSmallestWindow);
            flags |= PCRE2_NO_UTF_CHECK;  // the first window checked the whole text
            from = last + 1;
            if (options & UTF8) {
                while (from < s.size() && (static_cast<unsigned char>(s[from]) & 0xC0) == 0x80)
                    ++from;  // every start before it was tried in the window before
            }
        }
    }

    // Runs the pattern on s; the match data then holds the first match.
    // flags: PCRE2_NO_UTF_CHECK when s is known to be valid UTF-8.
    bool Run(const std::string& s, uint32_t flags) {
        lastResult = PCRE2_ERROR_NOMATCH;
        if (!Compile() || stop != Stop::None)
            return false;
        if (untimed == 0 && OverBudget()) {  // spent by the searches of other patterns
            stop = Stop::OverBudget;
            return false;
        }
        // In UTF mode PCRE2 checks the subject and reports invalid UTF-8 as an error.
        int rc;
        bool charged = false;  // the budget changed: look whether it is spent
        if (s.size() > kWindowedFrom && budget) {
            rc = SearchInWindows(s, flags);
            charged = true;
        } else if (budget && ++untimed == kSampleEvery) {
            untimed = 0;
            const Clock::time_point start = Clock::now();
            rc = Search(s, 0, PCRE2_UNSET, flags);
            Charge(uncharged + s.size(), kSampleEvery * SecondsSince(start));
            uncharged = 0;
            charged = true;
        } else {
            rc = Search(s, 0, PCRE2_UNSET, flags);
            uncharged += s.size();
        }
        if (IsGuardStop(rc))
            stop = Stop::Runaway;
        else if (rc == kOverBudget || (charged && OverBudget()))
            stop = Stop::OverBudget;
        lastResult = stop == Stop::None ? rc : PCRE2_ERROR_NOMATCH;
        return lastResult >= 0;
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

void RegExp::SetBudget(RegExpBudget* budget) { impl->budget = budget; }

bool RegExp::Match(const std::string& s) { return impl->Run(s, 0); }

bool RegExp::MatchValidUtf8(const std::string& s) {
    return impl->Run(s, (impl->options & UTF8) ? PCRE2_NO_UTF_CHECK : 0);
}

bool RegExp::IsRunaway() const { return impl->stop != Impl::Stop::None; }

bool RegExp::IsOverBudget() const { return impl->stop == Impl::Stop::OverBudget; }

int RegExp::Replace(std::string& s, const std::string& r) {
    if (!impl->Run(s, 0))
        return -1;
    // pcre2_match returned one more than the highest group that took part.
    const uint32_t groups = impl->lastResult > 0 ? static_cast<uint32_t>(impl->lastResult - 1) : 0;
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
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.span.start > b.span.start; });
    for (const Change& c : changes)
        s.replace(c.span.start, c.span.end - c.span.start, *c.piece);
    return static_cast<int>(groups);
}

}  // namespace base
