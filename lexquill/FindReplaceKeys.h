// The method keys of find and replace: the untranslated texts that the
// dialog's two lists hold and pass to lexquill::FindReplace, which reads them
// with ReplaceMethodOf and SearchMethodOf.
#pragma once

namespace findreplace {

// Replace methods.
inline constexpr char kReplaceKey[] = "replace";
inline constexpr char kAppendKey[] = "append";
inline constexpr char kPrependKey[] = "prepend";

// Search methods.
inline constexpr char kExactKey[] = "exact";
inline constexpr char kAnyKey[] = "any";    // contains
inline constexpr char kLeftKey[] = "left";  // begins with
inline constexpr char kRegexKey[] = "regex";

}  // namespace findreplace
