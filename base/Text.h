// Byte-string helpers. Texts are UTF-8 byte strings; positions count bytes.
#pragma once
#include <string>
#include <vector>

namespace base {

// Removes blanks and the control bytes 9..13 at both ends.
std::string TrimBoth(const std::string& s);

// Lower-cases UTF-8 text character by character (utf8proc). Bytes that are not
// valid UTF-8 are copied unchanged.
std::string ToLower(const std::string& s);

// ToLower that also maps the result back to s: origin gets one entry per byte of
// the result plus one for its end. An entry is the offset in s of the character
// that starts at that byte of the result, or -1 for a byte inside a character.
std::string ToLowerMapped(const std::string& s, std::vector<long>& origin);

// Cuts s at every occurrence of delim. The text is read as a zero-terminated
// string: nothing after the first NUL byte counts. With ignoreEmpty, empty
// pieces are dropped.
std::vector<std::string> Split(const std::string& s, const std::string& delim, bool ignoreEmpty = true);

// Every occurrence of what in s, left to right, without overlap, replaced by with.
// An empty what returns s unchanged.
std::string Replace(const std::string& s, const std::string& what, const std::string& with);

// True when s holds only well-formed UTF-8.
bool IsValidUtf8(const std::string& s);

}  // namespace base
