// A backend without a display, for tests: message boxes, file selectors and
// modal loops are answered from a script, and everything shown is recorded.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/Backend.h"
#include "ui/FileSel.h"
#include "ui/Prompt.h"
#include "ui/TopWindow.h"

namespace ui {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // [SECTION] Script. Each queue is consumed in order.
    // The result of the next message box of any kind (1 Yes/OK, 0 No, -1 Cancel/closed).
    // Without one: OK 1, YesNo 0, YesNoCancel -1, recorded as not answered.
    void Answer(int result) { answers.push_back(result); }
    // The next file selector chooses path (an absolute path, or one relative to
    // the selector's active folder); ChooseCancel cancels it. An open selector
    // asks about a path where nothing exists (see Answer); after No it takes
    // the next choice.
    void Choose(const std::string& path) { choices.push_back(path); }
    void ChooseCancel() { choices.push_back(std::string(1, '\0')); }
    // Runs when a window's modal loop starts (Run or Execute); it drives the
    // window and must end the loop (Break or Close). Without one, the loop ends at
    // once with Break(-1) (a script that does not end it gets the same).
    void OnModal(std::function<void(TopWindow&)> script) { modals.push_back(std::move(script)); }

    // [SECTION] Records
    struct Message {
        MessageKind kind;
        MessageButtons buttons;
        std::string text;  // paragraphs joined by '\n', bold runs without their markers
        std::vector<Paragraph> paragraphs;
        bool answered;  // false: nothing was queued and the default was used
        int result;
    };
    std::vector<Message> messages;
    struct FileSelection {
        bool saveAs;
        std::string title;
        std::vector<FileSel::FileType> types;
        std::string defaultExt, activeDir, presetName;
        bool chosen;
        std::string path;  // what was stored as the result
    };
    std::vector<FileSelection> fileSelections;
    struct ProgressEvent {
        std::string what;  // "open", "update", "close", "pump"
        std::string title, text;
        int pos = 0, total = 0;
    };
    std::vector<ProgressEvent> progressEvents;
    // Runs when a progress window opens (tests: something that happens meanwhile).
    std::function<void()> whenProgressOpens;
    // Texts of the pop-up menus shown, entries joined by '|'; a separator is "-",
    // a sub-menu its text followed by '>'.
    std::vector<std::string> popupMenus;
    int pumpCount = 0;
    Rect workArea{0, 0, 1920, 1050};
    std::string clipboard;
    // For pop-up menus: the text of the entry to choose next ("" chooses nothing).
    // Sub-menus are searched too; a disabled entry does nothing.
    void ChooseMenu(const std::string& text) { menuChoices.push_back(text); }

    // Everything the script did not answer: message boxes, file selectors,
    // modal loops and pop-up menus met with an empty queue.
    int Unanswered() const;
    void ClearRecords();

    // [SECTION] Backend
    std::unique_ptr<CtrlPeer> CreatePeer(Ctrl& ctrl) override;
    void RunLoop(TopWindow& window) override;
    void PumpEvents() override;
    int MessageBox(MessageKind kind, MessageButtons buttons, const std::vector<Paragraph>& text) override;
    bool RunFileSel(FileSel& sel, bool saveAs, const std::string& title) override;
    std::unique_ptr<ProgressPeer> CreateProgress() override;
    void PopupMenu(const MenuBuilder& builder) override;
    Rect GetWorkArea(Point p) override;
    void SetClipboard(const std::string& text) override { clipboard = text; }
    std::string GetClipboard() override { return clipboard; }

private:
    std::deque<int> answers;
    std::deque<std::string> choices;
    std::deque<std::function<void(TopWindow&)>> modals;
    std::deque<std::string> menuChoices;
    int unansweredCount = 0;
};

// Installs a HeadlessBackend for the lifetime of the object.
class HeadlessSession {
public:
    HeadlessSession() { SetBackend(&backend); }
    ~HeadlessSession() { SetBackend(nullptr); }
    HeadlessBackend backend;
};

}  // namespace ui
