// Regular expressions over PCRE2 (8-bit, UTF mode when asked).
#pragma once
#include <memory>
#include <string>

namespace base {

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
    bool IsError();                       // the pattern did not compile
    std::string GetError();               // PCRE2's message for it

    // Searches s from its start, unanchored. False for no match, for a pattern
    // that does not compile, for invalid UTF-8 in UTF mode, and when the match
    // limit stops a runaway pattern.
    bool Match(const std::string& s);

    // True once a match of this pattern was stopped by the match limit. From then
    // on every Match and Replace gives up at once: a pattern that backtracks
    // catastrophically on one text would cost as much on each of the next
    // hundred thousand.
    bool IsRunaway() const;

    // Replaces the capture groups of the first match in s by the pieces of r:
    // the texts between each '(' and the next ')'. Group i gets piece i; a group
    // without a piece is deleted; a group that matched empty text stays.
    // Returns the number of capture groups of the match, -1 when there is none.
    int Replace(std::string& s, const std::string& r);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace base
