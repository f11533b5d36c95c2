// The search filter bar on the headless backend.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lexquill/FindReplaceKeys.h"
#include "tests/editor/EditorFixture.h"
#include "ui/Progress.h"

namespace {

using findreplace::kAnyKey;
using findreplace::kReplaceKey;

using Rows = std::vector<std::pair<std::string, std::string>>;

// Rows built so that "abc" appears in mixed case and in either column: row 1 holds "ABC" only in
// its master text and has an empty translation, rows 2 and 3 hold it in both cells. Row 0's
// translation checks case folding beyond ASCII, and row 5 begins with a lowercase letter while its
// translation begins with a capital.
const Rows kRows = {
    {"Open file", "Datei öffnen"},       // 0
    {"ABC start", ""},                   // 1
    {"abc here", "abc in translation"},  // 2
    {"abc and def", "abc"},              // 3
    {"Save", "Speichern"},               // 4
    {"apple", "Apfel"},                  // 5
};

class FilterBarTest : public EditorTest {
protected:
    // Sets the text and calls RunFilter directly, without pressing a button, so a run works
    // whether or not the bar is open.
    void Run(const std::string& text) {
        w().filterField.SetData(text);
        w().RunFilter();
    }
    // Every row index from 0 to the grid's count minus one, compared against Visible() to mean
    // "nothing hidden".
    std::vector<int> AllRows() {
        std::vector<int> rows(w().grid.GetCount());
        for (int r = 0; r < (int)rows.size(); r++)
            rows[r] = r;
        return rows;
    }
    // The closed and open states are exact opposites over the same four controls, so a
    // half-switched bar fails both checks.
    bool ClosedState() {
        return w().filterOpenButton.IsShown() && !w().filterCloseButton.IsShown() && !w().filterField.IsShown() &&
               !w().filterRunButton.IsShown();
    }
    bool OpenState() {
        return !w().filterOpenButton.IsShown() && w().filterCloseButton.IsShown() && w().filterField.IsShown() &&
               w().filterRunButton.IsShown();
    }
    // Returns the children's count when ctrl is not a child, because std::find then yields end().
    int ChildIndex(const ui::Ctrl& ctrl) {
        const auto& children = w().GetChildren();
        return (int)(std::find(children.begin(), children.end(), &ctrl) - children.begin());
    }
};

TEST_F(FilterBarTest, StartsClosedWithOnlyTheOpenButton) {
    EXPECT_TRUE(ClosedState());
    EXPECT_EQ(w().filterField.GetData(), "");
    EXPECT_EQ(w().filterOpenButton.GetTip(), "Open search filter");
    EXPECT_EQ(w().filterCloseButton.GetTip(), "Close search filter");
    EXPECT_EQ(w().filterRunButton.GetTip(), "Search for criteria and filter results");
    for (const ui::Button* button : {&w().filterOpenButton, &w().filterCloseButton, &w().filterRunButton})
        EXPECT_FALSE(button->GetImage().IsEmpty());
    // While the bar is closed, none of its controls takes focus.
    for (const ui::Ctrl* ctrl : std::vector<const ui::Ctrl*>{&w().filterOpenButton, &w().filterCloseButton,
                                                             &w().filterRunButton, &w().filterField})
        EXPECT_FALSE(ctrl->IsWantFocus());
    // Children in the order run button, field, close button, open button.
    EXPECT_LT(ChildIndex(w().filterRunButton), ChildIndex(w().filterField));
    EXPECT_LT(ChildIndex(w().filterField), ChildIndex(w().filterCloseButton));
    EXPECT_LT(ChildIndex(w().filterCloseButton), ChildIndex(w().filterOpenButton));
    // Because ChildIndex returns the count for a missing control, this proves the open button is
    // really a child.
    EXPECT_LT(ChildIndex(w().filterOpenButton), (int)w().GetChildren().size());
}

TEST_F(FilterBarTest, ControlsSitAtTheBottomRight) {
    ui::Size size = w().GetSize();
    struct Placement {
        const ui::Ctrl* ctrl;
        int rightGap, width;
    };
    // The run and open buttons share one slot at the far right, and only one of them is shown in
    // each state. The field starts one pixel left of that slot (5 + 26 = 31, gap 32), and the
    // close button sits just left of the field (32 + 498 = 530).
    const Placement placements[] = {
        {&w().filterRunButton, 5, 26},
        {&w().filterOpenButton, 5, 26},
        {&w().filterField, 32, 498},
        {&w().filterCloseButton, 530, 26},
    };
    for (const Placement& p : placements) {
        ui::Rect r = p.ctrl->GetRect();
        // For the field in a window 800 wide this gives x = 800 - 32 - 498 = 270; every control's
        // bottom edge is one pixel above the window's bottom.
        EXPECT_EQ(r.x, size.cx - p.rightGap - p.width);
        EXPECT_EQ(r.cx, p.width);
        EXPECT_EQ(r.y, size.cy - 1 - 26);
        EXPECT_EQ(r.cy, 26);
    }
}

TEST_F(FilterBarTest, OpenShowsTheEmptyFieldWithTheFocus) {
    w().filterOpenButton.Press();
    EXPECT_TRUE(OpenState());
    EXPECT_TRUE(w().filterField.HasFocus());
    EXPECT_EQ(w().filterField.GetData(), "");
    // The run button becomes focusable only once the bar opens; in the closed state it is not.
    EXPECT_TRUE(w().filterRunButton.IsWantFocus());
}

// Once the bar is open, Tab and Shift+Tab walk the field and its two buttons.
TEST_F(FilterBarTest, TabAndShiftTabMoveBetweenTheFieldAndItsButtons) {
    LoadRows(kRows);
    w().filterOpenButton.Press();
    struct Step {
        ui::dword key;
        ui::Ctrl* focused;
    };
    // Tab from the field goes to the close button, and Shift+Tab goes back to it. A further
    // Shift+Tab wraps to the run button, and Tab from there returns to the field.
    const Step steps[] = {
        {ui::K_TAB, &w().filterCloseButton},
        {ui::K_SHIFT_TAB, &w().filterField},
        {ui::K_SHIFT_TAB, &w().filterRunButton},
        {ui::K_TAB, &w().filterField},
    };
    for (const Step& s : steps) {
        ui::DispatchKey(s.key);
        EXPECT_EQ(ui::Ctrl::GetFocusCtrl(), s.focused);
    }
}

TEST_F(FilterBarTest, CloseEmptiesTheFieldAndShowsEveryRow) {
    LoadRows(kRows);
    w().OpenFilter();
    Run("abc");
    // This guards that the run really hid rows, so the checks after closing test something.
    ASSERT_NE(Visible(), AllRows());
    w().filterCloseButton.Press();
    EXPECT_TRUE(ClosedState());
    EXPECT_EQ(w().filterField.GetData(), "");
    EXPECT_EQ(Visible(), AllRows());
    EXPECT_TRUE(w().filterRunButton.IsWantFocus());  // stays once the bar has been opened
    // Reopening after a close shows no leftover text.
    w().OpenFilter();
    EXPECT_EQ(w().filterField.GetData(), "");
}

TEST_F(FilterBarTest, RunHidesTheRowsThatDoNotMatch) {
    struct Case {
        const char* filter;
        std::vector<int> visible;
    };
    // Plain text matches either cell regardless of case, as "abc" finds row 1's "ABC". A trailing
    // comma leaves every row shown. "e==" checks only the master text and "t==" only the
    // translation, with the column letter and the text in any case. "/^A/" keeps rows 1 and 5 but
    // not row 2, so a regex keeps case; row 5 matches through "Apfel". An unbalanced pattern hides
    // all rows, and a lone slash hides none.
    const Case cases[] = {
        {"abc", {1, 2, 3}},
        {"  abc  ", {1, 2, 3}},
        {"abc,def", {2, 3}},  // row 2 holds abc in both cells, row 3 has both terms
        {"abc,", {0, 1, 2, 3, 4, 5}},
        {"e==abc", {1, 2, 3}},
        {"T==ABC", {2, 3}},
        {"x==abc", {}},
        {"t==/^$/", {1}},
        {"/^A/", {1, 5}},
        {"/(/", {}},
        {"/", {0, 1, 2, 3, 4, 5}},
        {"ÖFFNEN", {0}},
    };
    LoadRows(kRows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        Run(c.filter);
        EXPECT_EQ(Visible(), c.visible);
        EXPECT_EQ(w().filterField.GetData(), c.filter);  // a run leaves the text as it is
    }
    // Hiding rows is not an edit, so the grid's modified flag stays clear.
    EXPECT_FALSE(w().grid.IsModified());
}

// "save" still finds row 4, which the "abc" run had hidden, so each run starts again from all
// rows.
TEST_F(FilterBarTest, RunsNeverAddUp) {
    LoadRows(kRows);
    Run("abc");
    Run("save");
    EXPECT_EQ(Visible(), std::vector<int>{4});
}

TEST_F(FilterBarTest, EnterInTheFieldRunsTheFilter) {
    LoadRows(kRows);
    w().OpenFilter();
    w().filterField.SetData("apple");
    ASSERT_TRUE(w().filterField.HasFocus());
    // True means the field consumed Enter, and the filter ran with "apple" rather than the key
    // going elsewhere.
    EXPECT_TRUE(ui::DispatchKey(ui::K_ENTER));
    EXPECT_EQ(Visible(), std::vector<int>{5});
    w().filterField.SetData("save");
    // The run button uses the field's current text, just as Enter does.
    w().filterRunButton.Press();
    EXPECT_EQ(Visible(), std::vector<int>{4});
}

TEST_F(FilterBarTest, RunsThatDoNotApplyChangeNothing) {
    // Before any file: 30 empty rows, no file loaded.
    Run("zzz");
    // The grid's initial 30 blank rows stay shown and keep their count, since no file has been
    // loaded.
    EXPECT_EQ(Visible(), AllRows());
    EXPECT_EQ(w().grid.GetCount(), 30);

    // A single row is never filtered.
    LoadRows({{"one", "eins"}});
    Run("zzz");
    EXPECT_EQ(Visible(), std::vector<int>{0});

    // An empty or blank text keeps the rows an earlier run hid.
    LoadRows(kRows);
    Run("save");
    // Tabs, carriage returns and newlines count as blank, like spaces, so these runs keep row 4
    // alone shown.
    for (const char* text : {"", "   ", " \t\r\n"}) {
        Run(text);
        EXPECT_EQ(Visible(), std::vector<int>{4});
    }
}

TEST_F(FilterBarTest, BadFilterTextsFinish) {
    LoadRows(kRows);
    // Ten thousand commas make only empty terms, which act like "abc," and show every row.
    Run(std::string(10000, ','));
    EXPECT_EQ(Visible(), AllRows());
    // A 100 KiB pattern or column term must finish and simply match nothing.
    Run("/" + std::string(100 * 1024, 'x') + "/");
    EXPECT_EQ(Visible(), std::vector<int>{});
    Run("t==" + std::string(100 * 1024, 'x'));
    EXPECT_EQ(Visible(), std::vector<int>{});
    // Row 2 holds only bytes that are not valid UTF-8, so "." finds no character there. Row 0's
    // leading "a" still matches despite the bytes after it.
    LoadRows({{"a\xff\xfe", "\xc3"}, {"ok", "ok"}, {"\xff\xfe", "\xc3"}});
    Run("/./");
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1}));
}

TEST_F(FilterBarTest, HiddenRowsAreStillSaved) {
    lexquill::SetWritePause(0);
    LoadRows(kRows);
    Run("save");
    ASSERT_EQ(Visible(), std::vector<int>{4});
    std::string path = dir.File("DE-DE.UTF-8.tr");
    backend().Choose(path);
    // The save asks the backend's file selector, which answers with the path chosen above.
    ASSERT_TRUE(w().SaveLanguageFile());

    // Reading the file back shows all six rows, including the five the filter hid, in their order.
    Open(path);
    ASSERT_EQ(w().grid.GetCount(), (int)kRows.size());
    for (int r = 0; r < (int)kRows.size(); r++) {
        EXPECT_EQ(w().grid.Get(r, 0), kRows[r].first);
        EXPECT_EQ(w().grid.Get(r, 1), kRows[r].second);
    }
}

TEST_F(FilterBarTest, FindAndReplaceStillChangesHiddenRows) {
    LoadRows(kRows);
    Run("save");
    ASSERT_EQ(Visible(), std::vector<int>{4});
    backend().Answer(1);  // keep the changes
    // This replaces "abc" anywhere in a translation with "xyz", across hidden rows as well as
    // shown ones.
    w().FindReplace("abc", "xyz", kReplaceKey, kAnyKey);
    EXPECT_EQ(w().grid.Get(2, 1), "xyz in translation");
    EXPECT_EQ(w().grid.Get(3, 1), "xyz");
    EXPECT_EQ(Visible(), std::vector<int>{4});  // the replacement leaves the filter's rows hidden
}

class FilterProgressTest : public FilterBarTest {
protected:
    // Each reading of the clock advances it by one millisecond. Progress events
    // are stamped with the time of the reading that preceded them.
    void SetUp() override {
        FilterBarTest::SetUp();
        // Every time Progress reads the clock, it goes through Tick, so time moves only when the
        // code looks at it.
        ui::Progress::SetClock([this] { return Tick(); });
    }
    void TearDown() override {
        // Restores the normal clock so the next test does not run on fake time.
        ui::Progress::SetClock(nullptr);
        FilterBarTest::TearDown();
    }
    int64_t Tick() {
        StampEvents();
        return now++;
    }
    // Stamps each event still without a time with now - 1, the value the last Tick returned. For
    // example, Tick returns 1000 and sets now to 1001, then an event is raised, and the next Tick
    // stamps it 1000.
    void StampEvents() {
        while (stamps.size() < backend().progressEvents.size())
            stamps.push_back(now - 1);
    }
    // Translations alternate between "even" and "odd", so filtering for "odd" keeps exactly half
    // the rows.
    void LoadMany(int count) {
        Rows rows;
        for (int i = 0; i < count; i++)
            rows.push_back({"entry " + std::to_string(i), i % 2 ? "odd" : "even"});
        LoadRows(rows);
    }
    // Runs the filter and returns the time its Progress was made.
    int64_t TimedRun(const std::string& text) {
        // Clearing both lists keeps events[i] and stamps[i] aligned for this run.
        backend().progressEvents.clear();
        stamps.clear();
        // The run's first clock reading returns this value, so it marks when its Progress was
        // made.
        int64_t start = now;
        Run(text);
        // Stamps events raised after the last clock reading, such as the final close.
        StampEvents();
        return start;
    }
    int64_t now = 1000;
    std::vector<int64_t> stamps;
};

TEST_F(FilterProgressTest, QuickRunShowsNoWindow) {
    LoadMany(100);
    TimedRun("odd");
    // Because time advances only per reading, 100 rows never reach the open threshold, and no
    // window appears.
    EXPECT_TRUE(backend().progressEvents.empty());
    EXPECT_EQ(Visible().size(), 50u);
}

TEST_F(FilterProgressTest, LongRunShowsWorkingAfter250MsAndUpdatesAtMostEvery50Ms) {
    const int count = 3000;
    LoadMany(count);
    int64_t start = TimedRun("odd");
    EXPECT_EQ(Visible().size(), (size_t)count / 2);

    const auto& events = backend().progressEvents;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().what, "open");
    EXPECT_EQ(events.front().title, "Working...");
    // The window opens only after at least 250 fake milliseconds of filtering.
    EXPECT_GE(stamps.front() - start, 250);
    EXPECT_EQ(events.back().what, "close");

    // -1 marks "no update yet", so the first update has no gap to check.
    int64_t lastUpdate = -1;
    int lastPos = -1;
    int updates = 0;
    for (size_t i = 0; i < events.size(); i++) {
        if (events[i].what != "update")
            continue;
        updates++;
        if (lastUpdate >= 0) {
            EXPECT_GE(stamps[i] - lastUpdate, 50);
        }
        // Positions strictly grow, and each update reports the full row count as its total.
        EXPECT_GT(events[i].pos, lastPos);
        EXPECT_EQ(events[i].total, count);
        lastUpdate = stamps[i];
        lastPos = events[i].pos;
    }
    EXPECT_GT(updates, 10);
    // The run pumped the event loop while working, not only drew the window.
    EXPECT_GT(backend().pumpCount, 0);
}

}  // namespace
