/*
 * Answers the headless backend's calls from the script queues and records what each call showed.
 * Each call takes the front of its own queue (answers, choices, modals, menuChoices). When that
 * queue is empty, it adds one to unansweredCount and falls back to a default. Progress windows are
 * HeadlessProgress objects that append to the backend's progressEvents. Pop-up menus are built
 * into a Bar, recorded as text, and then the chosen item is run.
 */
#include "ui/headless/HeadlessBackend.h"

#include "ui/Bar.h"
#include "ui/Progress.h"

namespace ui {

namespace {

// It keeps a reference to the backend that created it, so it must not be used after that backend
// is gone.
class HeadlessProgress : public ProgressPeer {
public:
    explicit HeadlessProgress(HeadlessBackend& b) : backend(b) {}
    void Open(const std::string& title, const std::string& text) override {
        backend.progressEvents.push_back({"open", title, text, 0, 0});
        // The hook runs after "open" is recorded, so whatever it does appears after that event.
        if (backend.whenProgressOpens)
            backend.whenProgressOpens();
    }
    void Update(const std::string& text, int pos, int total) override {
        backend.progressEvents.push_back({"update", "", text, pos, total});
    }
    void Close() override { backend.progressEvents.push_back({"close", "", "", 0, 0}); }
    void PumpEvents() override {
        backend.progressEvents.push_back({"pump", "", "", 0, 0});
        // One pump shows up twice: as a "pump" event and in pumpCount.
        backend.PumpEvents();
    }

private:
    HeadlessBackend& backend;
};

// Example: paragraphs with runs "a","b" and "c" give "ab\nc".
std::string PlainText(const std::vector<Paragraph>& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i)
            out += '\n';
        for (const TextRun& run : text[i])
            out += run.text;
    }
    return out;
}

// Example: an item Open, a separator and a sub-menu Recent give "Open|-|Recent>".
std::string MenuText(const Bar& bar) {
    std::string out;
    for (const MenuEntry& e : bar.GetEntries()) {
        if (!out.empty())
            out += '|';
        if (e.type == MenuEntry::Separator)
            out += '-';
        else if (e.type == MenuEntry::Sub)
            out += e.text + ">";
        else
            out += e.text;
    }
    return out;
}

// Runs the enabled item called text, looking into sub-menus too.
bool RunMenuItem(const Bar& bar, const std::string& text) {
    for (const MenuEntry& e : bar.GetEntries()) {
        if (e.type == MenuEntry::Item && e.text == text) {
            // A disabled match ends the search, so a later item with the same text is never
            // reached.
            if (!e.enabled)
                return false;
            if (e.action) {
                // Running a copy keeps the call from depending on the entry while it runs.
                auto action = e.action;
                action();
            }
            return true;
        }
        // Sub-menus are rebuilt from their builder at each search, and disabled ones are skipped.
        if (e.type == MenuEntry::Sub && e.enabled && RunMenuItem(Bar::Build(e.builder), text))
            return true;
    }
    return false;
}

}  // namespace

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

int HeadlessBackend::Unanswered() const { return unansweredCount; }

void HeadlessBackend::ClearRecords() {
    messages.clear();
    fileSelections.clear();
    progressEvents.clear();
    popupMenus.clear();
    pumpCount = 0;
    unansweredCount = 0;
}

std::unique_ptr<CtrlPeer> HeadlessBackend::CreatePeer(Ctrl&) { return std::make_unique<CtrlPeer>(); }

void HeadlessBackend::RunLoop(TopWindow& window) {
    if (modals.empty()) {
        ++unansweredCount;
        if (!window.IsLoopBroken())
            window.Break(-1);
        return;
    }
    // The script is removed before it runs, so a modal loop it opens takes the next script.
    auto script = std::move(modals.front());
    modals.pop_front();
    script(window);
    if (!window.IsLoopBroken())  // a script that forgot to end the loop closes the window
        window.Break(-1);
}

void HeadlessBackend::PumpEvents() { ++pumpCount; }

int HeadlessBackend::MessageBox(MessageKind kind, MessageButtons buttons, const std::vector<Paragraph>& text) {
    Message m{kind, buttons, PlainText(text), text, true, 0};
    if (answers.empty()) {
        m.answered = false;
        // These defaults match the ones documented in Answer: OK 1, YesNo 0, YesNoCancel -1.
        m.result = buttons == MessageButtons::Ok ? 1 : buttons == MessageButtons::YesNo ? 0 : -1;
        ++unansweredCount;
    } else {
        m.result = answers.front();
        answers.pop_front();
    }
    messages.push_back(m);
    return m.result;
}

bool HeadlessBackend::RunFileSel(FileSel& sel, bool saveAs, const std::string& title) {
    FileSelection rec{saveAs, title, sel.GetTypes(), sel.GetDefaultExt(), sel.GetActiveDir(), sel.GetPresetName(),
                      false,  ""};
    // Cleared first so that a cancelled selection leaves an empty result.
    sel.SetResult({});
    // Each choice is one try in the same selector: a missing name that the
    // translator does not go on with leaves the selector open for the next.
    for (;;) {
        if (choices.empty())
            ++unansweredCount;
        // An empty queue is both counted and treated as a cancel. Either way exactly one record is
        // pushed for the call.
        if (choices.empty() || choices.front() == std::string(1, '\0')) {
            if (!choices.empty())
                choices.pop_front();
            fileSelections.push_back(rec);
            return false;
        }
        std::string path = choices.front();
        choices.pop_front();
        // Example: active folder "/tmp" and choice "a.txt" give "/tmp/a.txt". A folder of "/"
        // gives "/a.txt".
        if (!path.empty() && path[0] != '/' && !sel.GetActiveDir().empty()) {
            std::string dir = sel.GetActiveDir();
            path = (dir.back() == '/' ? dir : dir + "/") + path;
        }
        // When FileSel::MayOpen refuses, the choice is used up and the loop tries the next one.
        if (saveAs)
            path = sel.WithDefaultExt(path);
        else if (!FileSel::MayOpen(path))
            continue;
        sel.SetResult({path});
        rec.chosen = true;
        rec.path = path;
        fileSelections.push_back(rec);
        return true;
    }
}

std::unique_ptr<ProgressPeer> HeadlessBackend::CreateProgress() { return std::make_unique<HeadlessProgress>(*this); }

void HeadlessBackend::PopupMenu(const MenuBuilder& builder) {
    Bar bar = Bar::Build(builder);
    // The menu is recorded before any choice is taken, so even an unanswered menu appears.
    popupMenus.push_back(MenuText(bar));
    if (menuChoices.empty()) {
        ++unansweredCount;
        return;
    }
    std::string choice = menuChoices.front();
    menuChoices.pop_front();
    // An empty choice shows the menu and runs nothing. A text that matches no item also does
    // nothing and is not counted as unanswered.
    if (!choice.empty())
        RunMenuItem(bar, choice);
}

Rect HeadlessBackend::GetWorkArea(Point) { return workArea; }

}  // namespace ui
