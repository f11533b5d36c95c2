#include "lexquill/FindReplaceEngine.h"

#include <algorithm>

#include "base/Text.h"
#include "base/Translate.h"
#include "lexquill/TextFunctions.h"
#include "ui/Prompt.h"

namespace findreplace {

namespace {

bool IsBlankByte(char c) { return c == ' ' || (c >= 9 && c <= 13); }

bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// base::ToLower(s) into out, without a new allocation when s is plain ASCII.
void LowerInto(const std::string& s, std::string& out) {
    out.clear();
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            out = base::ToLower(s);
            return;
        }
        out.push_back(LowerAscii(c));
    }
}

bool HasParenthesis(const std::string& s) { return s.find_first_of("()") != std::string::npos; }

std::string T(const char* text) { return base::t_(std::string(text)); }

}  // namespace

ReplaceMethod ReplaceMethodOf(const std::string& key) {
    if (key == "replace")
        return ReplaceMethod::Replace;
    if (key == "append")
        return ReplaceMethod::Append;
    if (key == "prepend")
        return ReplaceMethod::Prepend;
    return ReplaceMethod::None;
}

SearchMethod SearchMethodOf(const std::string& key) {
    if (key == "exact")
        return SearchMethod::Exact;
    if (key == "any")
        return SearchMethod::Contains;
    if (key == "left")
        return SearchMethod::BeginsWith;
    if (key == "regex")
        return SearchMethod::Regex;
    return SearchMethod::None;
}

std::string MakeNeedle(const std::string& search) { return base::ToLower(base::TrimBoth(search)); }

std::string StarRefusal(const std::string& needle, ReplaceMethod replace, SearchMethod search) {
    if (needle != "*")
        return std::string();
    if (replace == ReplaceMethod::Replace)
        return "You cannot use '*' with Replace.";
    if (replace == ReplaceMethod::Append && search == SearchMethod::Contains)
        return "You cannot use '*' for part word match.";
    if (replace == ReplaceMethod::Prepend && search == SearchMethod::Contains)
        return "The 'Contains' Search Method cannot use '*'";
    return std::string();
}

bool IsBlank(const std::string& text) { return std::all_of(text.begin(), text.end(), IsBlankByte); }

CellRule::CellRule(const std::string& search, const std::string& replace, ReplaceMethod replaceMethod,
                   SearchMethod searchMethod)
    : search(search), replace(replace), needle(MakeNeedle(search)), replaceMethod(replaceMethod),
      searchMethod(searchMethod),
      starMatchesAll(replaceMethod != ReplaceMethod::Replace && searchMethod == SearchMethod::Exact &&
                     needle == "*") {}

bool CellRule::Qualifies(const std::string& cell) { return !IsBlank(cell) && (starMatchesAll || Test(cell)); }

bool CellRule::Test(const std::string& cell) {
    switch (searchMethod) {
    case SearchMethod::Exact:
        if (IsAscii(cell)) {
            // Lowering ASCII keeps the length, so a cell of another length cannot match.
            auto same = [](char a, char b) { return LowerAscii(a) == b; };
            return cell.size() == needle.size() && std::equal(cell.begin(), cell.end(), needle.begin(), same);
        }
        return base::ToLower(cell) == needle;
    case SearchMethod::BeginsWith:
        LowerInto(cell.substr(0, needle.size()), lowered);
        return lowered == needle;
    case SearchMethod::Contains:
        LowerInto(cell, lowered);
        return lowered.find(needle) != std::string::npos;
    default:
        return false;
    }
}

std::string CellRule::NewText(const std::string& cell) const {
    bool contains = searchMethod == SearchMethod::Contains;
    switch (replaceMethod) {
    case ReplaceMethod::Replace:
        return contains ? ReplaceAllNoCase(cell, search, replace) : replace;
    case ReplaceMethod::Append:
        return contains ? ReplaceAllNoCase(cell, search, search + replace) : cell + replace;
    case ReplaceMethod::Prepend:
        return contains ? ReplaceAllNoCase(cell, search, replace + search) : replace + cell;
    default:
        return cell;
    }
}

std::string RegexPattern(const std::string& search) {
    std::string pattern = base::TrimBoth(search);
    if (!pattern.empty() && pattern.front() == '/' && pattern.back() == '/') {
        if (pattern.size() >= 3)
            pattern = pattern.substr(1, pattern.size() - 2);
        else
            pattern.clear();  // "/" or "//"
    }
    if (!HasParenthesis(pattern))
        pattern = "(" + pattern + ")";
    return pattern;
}

std::string RegexReplacement(const std::string& replace) {
    return HasParenthesis(replace) ? replace : "(" + replace + ")";
}

std::string EscapeRichText(const std::string& text) {
    static const std::string markup = "`&[]{}\\^@$#|~*_=<>\n";
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (markup.find(c) != std::string::npos)
            out += '`';
        out += c;
    }
    return out;
}

namespace {

const char* const InvalidPattern = "Invalid regular expression: ";

// The appended and prepended reports are rich text with bold runs; everything
// that comes from outside (texts typed, translations, the header) is escaped.
std::string Bold(const std::string& plain) { return "[* " + EscapeRichText(plain) + " ]"; }

}  // namespace

std::string FoundReport(ReplaceMethod method, int n, const std::string& search, const std::string& replace) {
    std::string count = std::to_string(n);
    if (method == ReplaceMethod::Append || method == ReplaceMethod::Prepend) {
        std::string done = T(method == ReplaceMethod::Append ? "Appended" : "Prepended");
        return " " + EscapeRichText(done) + " " + Bold(count) + " " + EscapeRichText(T("occurrences of")) + " " +
               Bold("'" + search + "'") + " " + EscapeRichText(T("with")) + " " + Bold("'" + replace + "'") +
               " & " + Bold(T("Accept Changes") + "?") + "  &";
    }
    return ui::DeQtf(" " + T("Replaced") + " " + count + " " + T("occurrences of") + " '" + search + "' " + T("with") +
                     " '" + replace + "' \n" + T("Accept Changes") + "?\n");
}

std::string NotFoundReport(ReplaceMethod method, const std::string& search, const std::string& header,
                           const std::string& patternError) {
    if (method == ReplaceMethod::Append || method == ReplaceMethod::Prepend) {
        std::string text = " " + EscapeRichText(T("Did not find")) + " " + Bold("'" + search + "'") +
                           "  in column " + EscapeRichText(header);
        if (!patternError.empty())
            text += "&" + EscapeRichText(InvalidPattern + patternError);
        return text;
    }
    std::string text = " " + T("Did not find") + " '" + search + "'  in column " + header;
    if (!patternError.empty())
        text += "\n" + (InvalidPattern + patternError);
    return ui::DeQtf(text);
}

}  // namespace findreplace
