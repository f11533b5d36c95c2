#include "ui/Prompt.h"

#include "ui/Backend.h"
#include "ui/FocusReturn.h"

namespace ui {

namespace {

void AddText(Paragraph& p, bool bold, char c) {
    if (p.empty() || p.back().bold != bold)
        p.push_back({std::string(), bold});
    p.back().text += c;
}

}  // namespace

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

int PromptOK(const std::string& qtf) {
    FocusReturnScope focus;
    return GetBackend().MessageBox(MessageKind::Information, MessageButtons::Ok, ParseQtf(qtf));
}

int Exclamation(const std::string& qtf) {
    FocusReturnScope focus;
    return GetBackend().MessageBox(MessageKind::Exclamation, MessageButtons::Ok, ParseQtf(qtf));
}

int PromptYesNo(const std::string& qtf) {
    FocusReturnScope focus;
    return GetBackend().MessageBox(MessageKind::Question, MessageButtons::YesNo, ParseQtf(qtf));
}

int PromptYesNoCancel(const std::string& qtf) {
    FocusReturnScope focus;
    return GetBackend().MessageBox(MessageKind::Question, MessageButtons::YesNoCancel, ParseQtf(qtf));
}

}  // namespace ui
