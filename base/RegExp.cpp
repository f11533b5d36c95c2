#include "base/RegExp.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "base/Text.h"
#include "base/Utf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace base {

namespace {

// Work allowed to one search from one start position: a base and a share
// per byte of the text, as a linear pattern may count a step or two per byte.
// PCRE2 counts every step afresh at every position the search tries, so it
// stops a pattern that backtracks catastrophically at some position (within
// tenths of a second, even on a text of megabytes), while a search that is
// merely slow at many positions is bounded by the run's budget instead.
constexpr uint64_t kMatchLimitBase = 10000000;
constexpr uint64_t kMatchLimitPerByte = 8;
uint32_t MatchLimit(size_t subjectSize) {
    return static_cast<uint32_t>(std::min<uint64_t>(kMatchLimitBase + kMatchLimitPerByte * subjectSize, UINT32_MAX));
}

// The JIT counts only some of its steps against the match limit: between two
// counted steps it may scan up to the whole text (a single-character repeat
// followed by a literal, say). Its work from one start position is thus at
// most its limit times the text's length, and over a search at most that
// times the positions tried. The JIT's limit keeps this product near
// kJitWork (some tens of milliseconds); a search that reaches it is done
// again with a callout before every item, which ends it when the run's budget
// is spent. Most linear patterns count few steps in the JIT and never come
// near its limit.
constexpr uint64_t kJitWork = uint64_t(1) << 27;
constexpr uint64_t kJitLeastLimit = 256;
uint32_t JitMatchLimit(size_t subjectSize, size_t positions) {
    const uint64_t work = std::max<uint64_t>(subjectSize, 1) * std::max<uint64_t>(positions, 1);
    return static_cast<uint32_t>(std::clamp<uint64_t>(kJitWork / work, kJitLeastLimit, MatchLimit(subjectSize)));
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
// little time is followed by one twice as large (up to kLargestWindow), one
// that took long by one half as large.
constexpr size_t kWindowedFrom = 256;
constexpr size_t kFirstWindow = 64;
constexpr size_t kSmallestWindow = 8;
constexpr size_t kLargestWindow = 64 * 1024;
constexpr double kQuickWindow = 0.002, kSlowWindow = 0.02;  // seconds

// Reading the clock costs as much as a short search: a search of a short text
// is timed by chance, one in kSampleEvery, and its time counts kSampleEvery
// times. Chance, unlike every 32nd search, cannot fall in step with the order
// of the texts (an empty column beside a slow one), so the time charged is
// what the searches took, whatever their order.
constexpr uint32_t kSampleEvery = 32;

// Not PCRE2 codes: the run's budget ran out; the JIT reached its limit and a
// search that the clock bounds is to decide.
constexpr int kOverBudget = -100000;
constexpr int kJitGaveUp = -100001;

// A search that the clock bounds reads it at one callout in this many.
constexpr unsigned kCalloutsPerClockReading = 1024;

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

// Whether the bytes before end end with a whole valid character (or there are none).
bool EndsWithWholeCharacter(const std::string& s, size_t end) {
    for (size_t length = 1; length <= 4 && length <= end; ++length) {
        const size_t start = end - length;
        if (!IsUtf8Continuation(s[start]))
            return DecodeUtf8(s.data() + start, length).length == static_cast<int>(length);
    }
    return end == 0;
}

// Whether deleting [start, end) of s would bring a broken sequence before it
// next to continuation bytes after it, which would then read as one sequence.
bool JoinsBrokenBytes(const std::string& s, size_t start, size_t end) {
    return start > 0 && end < s.size() && IsUtf8Continuation(s[end]) && !EndsWithWholeCharacter(s, start);
}

}  // namespace

RegExpBudget::RegExpBudget(double baseSeconds, double secondsPerByte) : allowed(baseSeconds), perByte(secondsPerByte) {}

void RegExpBudget::Charge(size_t bytes, double seconds) {
    allowed += static_cast<double>(bytes) * perByte;
    spent += seconds;
}

double RegExpBudget::Left(size_t bytes) const {
    return std::max(0.0, allowed + static_cast<double>(bytes) * perByte - spent);
}

struct RegExp::Impl {
    enum class Stop { None, Runaway, OverBudget };

    int options = 0;
    std::string pattern;
    bool compiled = false;
    bool jitted = false;
    Stop stop = Stop::None;
    int lastResult = PCRE2_ERROR_NOMATCH;
    uint32_t draw = 0x9E3779B9u;             // the state of the chance that times a short search
    uint32_t matchLimit = 0, heapLimit = 0;  // as last set in matchContext
    PCRE2_SIZE offsetLimit = PCRE2_UNSET;
    bool stackAssigned = false;
    int errorCode = 0;
    size_t errorOffset = 0;
    RegExpBudget* budget = nullptr;
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* matchContext = nullptr;
    // The pattern again, with a callout before every item that ends the search
    // at the deadline: compiled when a search first needs it.
    pcre2_code* timedCode = nullptr;
    bool timedJitted = false;
    Clock::time_point deadline;
    unsigned callouts = 0;

    ~Impl() { Release(); }

    void Release() {
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
        pcre2_code_free(timedCode);
        pcre2_match_context_free(matchContext);
        matchData = nullptr;
        code = nullptr;
        timedCode = nullptr;
        matchContext = nullptr;
        compiled = false;
        jitted = timedJitted = false;
        matchLimit = heapLimit = 0;
        offsetLimit = PCRE2_UNSET;
        stackAssigned = false;
        stop = Stop::None;
        lastResult = PCRE2_ERROR_NOMATCH;
        errorCode = 0;
    }

    uint32_t CompileFlags() const {
        // In UTF mode a text with bytes that are not UTF-8 is searched in its
        // valid parts: such bytes match nothing, and no match spans them.
        return PCRE2_USE_OFFSET_LIMIT | ((options & UTF8) ? PCRE2_UTF | PCRE2_MATCH_INVALID_UTF : 0);
    }

    pcre2_code* CompileWith(uint32_t flags, bool& jit) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* compiledCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                                 &error, &offset, nullptr);
        // Where the JIT is not available (or refuses the pattern) the interpreter searches.
        jit = compiledCode && pcre2_jit_compile(compiledCode, PCRE2_JIT_COMPLETE) == 0;
        if (!compiledCode) {
            errorCode = error;
            errorOffset = offset;
        }
        return compiledCode;
    }

    bool Compile() {
        if (compiled)
            return code != nullptr;
        compiled = true;
        code = CompileWith(CompileFlags(), jitted);
        if (!code)
            return false;
        errorCode = 0;
        matchData = pcre2_match_data_create_from_pattern(code, nullptr);
        matchContext = pcre2_match_context_create(nullptr);
        pcre2_set_depth_limit(matchContext, UINT32_MAX);              // the heap limit bounds the interpreter's frames
        pcre2_set_callout(matchContext, &Impl::CheckDeadline, this);  // only the timed code calls it
        return true;
    }

    static int CheckDeadline(pcre2_callout_block*, void* data) {
        auto* self = static_cast<Impl*>(data);
        if (++self->callouts % kCalloutsPerClockReading != 0)
            return 0;
        return Clock::now() > self->deadline ? kOverBudget : 0;
    }

    void SetLimits(uint32_t match, size_t subjectSize, PCRE2_SIZE last) {
        if (last != offsetLimit)
            pcre2_set_offset_limit(matchContext, offsetLimit = last);
        if (match != matchLimit)
            pcre2_set_match_limit(matchContext, matchLimit = match);
        if (uint32_t limit = HeapLimitKiB(subjectSize); limit != heapLimit)
            pcre2_set_heap_limit(matchContext, heapLimit = limit);
        if ((jitted || timedJitted) && !stackAssigned) {
            pcre2_jit_stack_assign(matchContext, nullptr, JitStack());  // this object is used on one thread
            stackAssigned = true;
        }
    }

    // The limits follow the length in steps of 64 KiB, so that texts of
    // similar length need not set them again.
    static size_t SizeStep(const std::string& s) { return ((s.size() >> 16) + 1) << 16; }

    // One search from start position from, trying no start beyond last: the
    // JIT within its limit (kJitGaveUp when it reaches it), or the interpreter
    // where there is no JIT.
    int Search(const std::string& s, size_t from, PCRE2_SIZE last) {
        auto subject = reinterpret_cast<PCRE2_SPTR>(s.data());
        if (!jitted) {
            SetLimits(MatchLimit(SizeStep(s)), SizeStep(s), last);
            return pcre2_match(code, subject, s.size(), from, 0, matchData, matchContext);
        }
        const size_t positions = std::min(s.size(), last == PCRE2_UNSET ? s.size() : last) - from + 1;
        SetLimits(JitMatchLimit(s.size(), positions), SizeStep(s), last);
        // The JIT's own entry skips the checks of pcre2_match, which a text
        // that is not UTF-8 needs none of in this mode.
        int rc = pcre2_jit_match(code, subject, s.size(), from, 0, matchData, matchContext);
        return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT ? kJitGaveUp : rc;
    }

    // s from start position from on, in one search that the clock ends when the
    // run's budget is spent (kOverBudget), within the interpreter's limit.
    int SearchTimed(const std::string& s, size_t from) {
        if (!timedCode) {
            timedCode = CompileWith(CompileFlags() | PCRE2_AUTO_CALLOUT, timedJitted);
            if (!timedCode)
                return PCRE2_ERROR_NOMEMORY;
        }
        deadline = budget ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(budget->Left(s.size() - from)))
                          : Clock::time_point::max();
        SetLimits(MatchLimit(SizeStep(s)), SizeStep(s), PCRE2_UNSET);
        auto subject = reinterpret_cast<PCRE2_SPTR>(s.data());
        int rc = PCRE2_ERROR_JIT_STACKLIMIT;
        if (timedJitted)
            rc = pcre2_jit_match(timedCode, subject, s.size(), from, 0, matchData, matchContext);
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT)  // the interpreter's frames live on the heap, which may have room
            rc = pcre2_match(timedCode, subject, s.size(), from, PCRE2_NO_JIT, matchData, matchContext);
        return rc;
    }

    // SearchTimed, with its time charged.
    int SearchTimedCharged(const std::string& s, size_t from) {
        const Clock::time_point start = Clock::now();
        const int rc = SearchTimed(s, from);
        Charge(s.size() - from, SecondsSince(start));
        return rc;
    }

    void Charge(size_t bytes, double seconds) {
        if (budget)
            budget->Charge(bytes, seconds);
    }

    bool OverBudget() const { return budget && budget->IsExhausted(); }

    // True for the searches to be timed: one in kSampleEvery, by chance.
    bool Sampled() {
        draw ^= draw << 13;
        draw ^= draw >> 17;
        draw ^= draw << 5;
        return draw % kSampleEvery == 0;
    }

    // A long text, window by window, with the budget looked at between them.
    int SearchInWindows(const std::string& s) {
        size_t window = kFirstWindow;
        for (size_t from = 0;;) {
            const size_t last = from + window - 1;
            const bool final = last >= s.size();
            const Clock::time_point start = Clock::now();
            int rc = Search(s, from, final ? PCRE2_UNSET : last);
            const double seconds = SecondsSince(start);
            if (rc == kJitGaveUp) {
                Charge(0, seconds);
                return SearchTimedCharged(s, from);
            }
            if (rc != PCRE2_ERROR_NOMATCH || final) {
                Charge(s.size() - from, seconds);  // a match may have read the whole rest
                return rc;
            }
            Charge(window, seconds);
            if (OverBudget())
                return kOverBudget;
            if (seconds < kQuickWindow)
                window = std::min(window * 2, kLargestWindow);
            else if (seconds > kSlowWindow)
                window = std::max(window / 2, kSmallestWindow);
            from = last + 1;
            if (options & UTF8) {
                while (from < s.size() && IsUtf8Continuation(s[from]))
                    ++from;  // no character starts here: every start before it was tried in the window before
            }
        }
    }

    // A short text: one search, timed by chance.
    int SearchShort(const std::string& s) {
        const bool timed = budget && Sampled();
        const Clock::time_point start = timed ? Clock::now() : Clock::time_point();
        int rc = Search(s, 0, PCRE2_UNSET);
        const double seconds = timed ? SecondsSince(start) : 0;
        if (rc == kJitGaveUp) {
            Charge(0, seconds);
            return SearchTimedCharged(s, 0);
        }
        Charge(s.size(), kSampleEvery * seconds);
        return timed && OverBudget() ? kOverBudget : rc;
    }

    // Runs the pattern on s; the match data then holds the first match.
    bool Run(const std::string& s) {
        lastResult = PCRE2_ERROR_NOMATCH;
        if (!Compile() || stop != Stop::None)
            return false;
        if (OverBudget()) {  // spent by the searches of other patterns
            stop = Stop::OverBudget;
            return false;
        }
        const int rc = s.size() > kWindowedFrom && budget ? SearchInWindows(s) : SearchShort(s);
        if (IsGuardStop(rc))
            stop = Stop::Runaway;
        else if (rc == kOverBudget)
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

bool RegExp::Match(const std::string& s) { return impl->Run(s); }

bool RegExp::IsRunaway() const { return impl->stop != Impl::Stop::None; }

bool RegExp::IsOverBudget() const { return impl->stop == Impl::Stop::OverBudget; }

int RegExp::Replace(std::string& s, const std::string& r) {
    if (!impl->Run(s))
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
    // In a text that is not UTF-8, a deletion that would make one sequence of
    // the broken bytes on either side is not made: the group stays.
    const bool deletes = std::any_of(changes.begin(), changes.end(), [](const Change& c) { return c.piece->empty(); });
    const bool guardBrokenBytes = deletes && (impl->options & UTF8) && !IsValidUtf8(s);
    for (const Change& c : changes) {
        if (guardBrokenBytes && c.piece->empty() && JoinsBrokenBytes(s, c.span.start, c.span.end))
            continue;
        s.replace(c.span.start, c.span.end - c.span.start, *c.piece);
    }
    return static_cast<int>(groups);
}

}  // namespace base
