#include "ui/Prompt.h"

#include <algorithm>

#include "base/Utf8.h"
#include "ui/Backend.h"
#include "ui/FocusReturn.h"

namespace ui {

namespace {

void AddText(Paragraph& p, bool bold, char c) {
    if (p.empty() || p.back().bold != bold)
        p.push_back({std::string(), bold});
    p.back().text += c;
}

// The limits of FitMessage, in characters. A message box wraps its text some
// 60 average characters wide; a word keeps its own line, so 80 characters of
// the widest script stay within the screen's width, and 1,200 characters make
// some 30 lines.
constexpr size_t kLongestWord = 80;
constexpr size_t kMostParagraphs = 12;
constexpr size_t kMostCharacters = 1200;
constexpr size_t kLeastParagraphShare = 100;
const char* const kEllipsis = "\xE2\x80\xA6";

// A paragraph as one text with the boldness of each byte.
struct FlatParagraph {
    std::string text;
    std::vector<char> bold;
};

FlatParagraph Flatten(const Paragraph& p) {
    FlatParagraph flat;
    for (const TextRun& run : p) {
        flat.text += run.text;
        flat.bold.insert(flat.bold.end(), run.text.size(), run.bold);
    }
    return flat;
}

Paragraph Unflatten(const FlatParagraph& flat) {
    Paragraph p;
    for (size_t i = 0; i < flat.text.size(); ++i)
        AddText(p, flat.bold[i], flat.text[i]);
    return p;
}

// Where the characters of [from, to) start.
std::vector<size_t> CharacterStarts(const std::string& s, size_t from, size_t to) {
    std::vector<size_t> starts;
    for (size_t i = from; i < to; ++i)
        if (!base::IsUtf8Continuation(s[i]) || i == from)
            starts.push_back(i);
    return starts;
}

// Keeps the first head and the last tail characters of [from, to), with an
// ellipsis for the characters between them.
void CutMiddle(FlatParagraph& flat, size_t from, size_t to, size_t head, size_t tail) {
    const std::vector<size_t> starts = CharacterStarts(flat.text, from, to);
    if (starts.size() <= head + tail + 1)
        return;
    const size_t cutFrom = starts[head], cutTo = starts[starts.size() - tail];
    const char bold = flat.bold[cutFrom];
    const std::string ellipsis = kEllipsis;
    flat.text.replace(cutFrom, cutTo - cutFrom, ellipsis);
    flat.bold.erase(flat.bold.begin() + (long)cutFrom, flat.bold.begin() + (long)cutTo);
    flat.bold.insert(flat.bold.begin() + (long)cutFrom, ellipsis.size(), bold);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void ShortenLongWords(FlatParagraph& flat) {
    // From the last word to the first, so that the places before stay valid.
    size_t end = flat.text.size();
    while (end > 0) {
        while (end > 0 && IsBlank(flat.text[end - 1]))
            --end;
        size_t start = end;
        while (start > 0 && !IsBlank(flat.text[start - 1]))
            --start;
        if (end - start > kLongestWord)
            CutMiddle(flat, start, end, kLongestWord / 2 - 1, kLongestWord / 2);
        end = start;
    }
}

}  // namespace

void FitMessage(std::vector<Paragraph>& text) {
    if (text.empty())
        return;
    if (text.size() > kMostParagraphs) {
        const size_t head = kMostParagraphs / 2, tail = kMostParagraphs - head - 1;
        text.erase(text.begin() + (long)head, text.end() - (long)tail);
        text.insert(text.begin() + (long)head, Paragraph{TextRun{kEllipsis, false}});
    }
    const size_t share = std::max(kLeastParagraphShare, kMostCharacters / text.size());
    for (Paragraph& p : text) {
        FlatParagraph flat = Flatten(p);
        ShortenLongWords(flat);
        CutMiddle(flat, 0, flat.text.size(), share / 2, share / 2 - 1);
        p = Unflatten(flat);
    }
}

std::vector<Paragraph> ParseQtf(const std::string& qtf) {
    std::vector<Paragraph> out(1);
    std::vector<bool> formats;  // bold state before each open format
    bool bold = false;
    size_t n = qtf.size();
    for (size_t i = 0; i < n; ++i) {
        char c = qtf[i];
        if (c == '`' && i + 1 < n) {
            AddText(out.back(), bold, qtf[++i]);
        } else if (c == '&') {
            out.emplace_back();
        } else if (c == '[') {
            // A format: its letters up to the blank that ends them.
            formats.push_back(bold);
            size_t j = i + 1;
            while (j < n && qtf[j] != ' ' && qtf[j] != ']') {
                if (qtf[j] == '*')
                    bold = true;
                ++j;
            }
            i = j < n && qtf[j] == ' ' ? j : j - 1;
        } else if (c == ' ' && !formats.empty() && i + 1 < n && qtf[i + 1] == ']') {
            continue;  // the blank before the closing bracket belongs to the marker
        } else if (c == ']' && !formats.empty()) {
            bold = formats.back();
            formats.pop_back();
        } else {
            AddText(out.back(), bold, c);
        }
    }
    return out;
}

std::string DeQtf(const std::string& text) {
    static const std::string markup = "`&[]{}\\^@$#|~*_=<>";
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') {
            out += '&';
            continue;
        }
        if (markup.find(c) != std::string::npos)
            out += '`';
        out += c;
    }
    return out;
}

namespace {

int ShowMessage(MessageKind kind, MessageButtons buttons, const std::string& qtf) {
    FocusReturnScope focus;
    std::vector<Paragraph> text = ParseQtf(qtf);
    FitMessage(text);
    return GetBackend().MessageBox(kind, buttons, text);
}

}  // namespace

int PromptOK(const std::string& qtf) { return ShowMessage(MessageKind::Information, MessageButtons::Ok, qtf); }

int Exclamation(const std::string& qtf) { return ShowMessage(MessageKind::Exclamation, MessageButtons::Ok, qtf); }

int PromptYesNo(const std::string& qtf) { return ShowMessage(MessageKind::Question, MessageButtons::YesNo, qtf); }

int PromptYesNoCancel(const std::string& qtf) {
    return ShowMessage(MessageKind::Question, MessageButtons::YesNoCancel, qtf);
}

}  // namespace ui
