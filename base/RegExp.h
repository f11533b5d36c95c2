// Regular expressions over PCRE2 (8-bit, UTF mode when asked), JIT-compiled
// where the platform allows it, with guards against patterns that would hang
// the editor.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace base {

// The time that the searches of one run (a filter, a find and replace) may
// take together: a base plus a share for every byte searched. A pattern whose
// cost grows linearly with the text stays far inside it; one that is slow on
// every row of a large grid exceeds it within seconds.
class RegExpBudget {
public:
    explicit RegExpBudget(double baseSeconds = 1.0, double secondsPerByte = 1e-6);

    // Counts a search of bytes that took seconds.
    void Charge(size_t bytes, double seconds);
    bool IsExhausted() const { return spent > allowed; }
    // The seconds left to a search of bytes more (none: 0).
    double Left(size_t bytes) const;

private:
    double allowed;
    double perByte;
    double spent = 0;
};

class RegExp {
public:
    enum { UTF8 = 0x800 };  // the only option the program uses

    explicit RegExp(int options = 0);
    RegExp(const std::string& pattern, int options);
    ~RegExp();
    RegExp(const RegExp&) = delete;
    RegExp& operator=(const RegExp&) = delete;

    void SetPattern(const std::string& pattern);
    // Compiles at the first use; false when the pattern does not compile.
    bool Compile();
    bool IsError();          // the pattern did not compile
    std::string GetError();  // PCRE2's message for it

    // The run's budget that every search of this object is counted against
    // (not owned; null for none). SetPattern keeps it.
    void SetBudget(RegExpBudget* budget);

    // Searches s from its start, unanchored. False for no match, for a pattern
    // that does not compile, and when a guard stops the search or the run
    // (IsRunaway). In UTF mode, bytes that are not UTF-8 match nothing and no
    // match spans them; the valid text around them is searched as usual.
    bool Match(const std::string& s);

    // True once a guard stopped a search: the pattern ran away on one text (it
    // backtracks catastrophically, or would need more memory than any linear
    // search of that text), or the run's budget is spent. From then on every
    // Match and Replace gives up at once: a pattern that costs that much on one
    // text would cost as much on each of the next hundred thousand.
    bool IsRunaway() const;
    // True when it was the run's budget that stopped it.
    bool IsOverBudget() const;

    // Replaces the capture groups of the first match in s by the pieces of r:
    // the texts between each '(' and the next ')'. Group i gets piece i; a group
    // without a piece is deleted; a group that matched empty text stays.
    // In UTF mode, a text that is not UTF-8 keeps its broken bytes as they are:
    // a group whose deletion would join those on either side stays.
    // Returns the number of groups of that match, as PCRE2 counts them: the
    // highest-numbered group that took part (0 for none); -1 without a match.
    int Replace(std::string& s, const std::string& r);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace base
