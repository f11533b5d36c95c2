// Message boxes with the framework's rich-text subset: "&" ends a paragraph,
// "[* " opens a bold run that " ]" closes; "`" escapes the next character.
#pragma once
#include <string>
#include <vector>

namespace ui {

struct TextRun {
    std::string text;
    bool bold = false;
};
using Paragraph = std::vector<TextRun>;

std::vector<Paragraph> ParseQtf(const std::string& qtf);
// Escapes text so that the message box shows every character as it stands;
// each line feed becomes a paragraph break.
std::string DeQtf(const std::string& text);

// Shortens what a message box would show so that the box fits a screen of
// 1920 x 1080 with its buttons: a word of more than 80 characters, a paragraph
// longer than its share of the whole, and paragraphs beyond the twelfth lose
// their middle to an ellipsis. Every prompt below shows its text through it.
void FitMessage(std::vector<Paragraph>& text);

enum class MessageKind { Information, Exclamation, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };

// Results: OK 1; Yes 1, No 0; Cancel or closing the box -1 (0 for YesNo).
int PromptOK(const std::string& qtf);
int Exclamation(const std::string& qtf);
int PromptYesNo(const std::string& qtf);
int PromptYesNoCancel(const std::string& qtf);

}  // namespace ui
