/*
 * Exercises FileSel, a file selector, in two ways: through its pure helpers (type lists, mask
 * matching, mask splitting, default extension) and through a headless backend. In the headless
 * tests, Choose and ChooseCancel queue what the chooser will return, and Answer queues the reply
 * to a question box. The backend records each file selection and message it was asked for, so a
 * test can inspect them afterwards. Replies must be queued before the Execute call that uses them,
 * and each call takes them in order.
 */
#include <gtest/gtest.h>

#include "ui/FileSel.h"
#include "ui/headless/HeadlessBackend.h"

using namespace ui;

namespace {

TEST(FileSel, TypesAndMasks) {
    FileSel fs;
    // Types takes one type per line, with the name and its masks separated by a tab, so these two
    // lines give two entries.
    fs.Types("Language files\t*.tr\nText files\t*.txt;*.TXT");
    ASSERT_EQ(fs.GetTypes().size(), 2u);
    EXPECT_EQ(fs.GetTypes()[1].name, "Text files");
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // The cases show that MatchMask is case-sensitive ("de-DE.TR" fails "*.tr") and must cover the
    // whole name ("a.tr.bak" fails). A "?" stands for exactly one character, any blank, tab, comma
    // or semicolon separates patterns, and an empty mask matches nothing.
    const Case cases[] = {
        {"de-DE.tr", "*.tr", true},
        {"de-DE.TR", "*.tr", false},
        {"a.txt", "*.tr *.txt", true},
        {"a.txt", "*.tr,*.txt", true},
        {"a.tr.bak", "*.tr", false},
        {"ab.tr", "a?.tr", true},
        {"abc", "*", true},
        {"x", "", false},
        {"de.tr", "*.txt\t*.tr", true},
        {"a.txt", " *.txt", true},
        {"a.txt", "*.tr; *.txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSel::MatchMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

// The one splitter behind matching and both choosers' filters.
TEST(FileSel, MaskPatternsSplitAtBlanksTabsCommasAndSemicolons) {
    struct Case {
        std::string mask;
        std::vector<std::string> patterns;
    };
    // A mask made only of separators gives an empty list, the same as an empty mask.
    const Case cases[] = {
        {" *.txt", {"*.txt"}},
        {"*.tr", {"*.tr"}},
        {"*.txt\t*.tr", {"*.txt", "*.tr"}},
        {"*.tr;*.TR, *.x  *.y", {"*.tr", "*.TR", "*.x", "*.y"}},
        {" ,;\t ", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSel::MaskPatterns(c.mask), c.patterns) << c.mask;
}

TEST(FileSel, DefaultExtensionOnlyForNamesWithoutADot) {
    FileSel fs;
    fs.DefaultExt("tr");
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The extension is added only when the last path component has no dot. "/tmp/v1.0/de" gains
    // ".tr" because its dot is in a folder name, "de-DE.UTF-8" keeps its name because its own dot
    // counts, and a path ending in "/" is left as it is.
    const Case cases[] = {
        {"/tmp/de", "/tmp/de.tr"},           {"/tmp/de.txt", "/tmp/de.txt"}, {"/tmp/de-DE.UTF-8", "/tmp/de-DE.UTF-8"},
        {"/tmp/v1.0/de", "/tmp/v1.0/de.tr"}, {"/tmp/dir/", "/tmp/dir/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs.WithDefaultExt(c.typed), c.stored);
}

TEST(FileSel, HeadlessChoicesResolveAgainstTheActiveFolder) {
    HeadlessSession session;
    auto& b = session.backend;
    FileSel fs;
    fs.Type("Language files", "*.tr").DefaultExt("tr").ActiveDir("/work/files").Set("de.tr");
    // A relative name is resolved against ActiveDir and given the default extension: "out" becomes
    // "/work/files/out.tr".
    b.Choose("out");
    ASSERT_TRUE(fs.ExecuteSaveAs("Save"));
    EXPECT_EQ(fs.GetFile(0), "/work/files/out.tr");
    // An absolute name is kept as chosen. Since it does not exist, Open asks first, and the queued
    // Answer(1) goes on.
    b.Choose("/abs/x.tr");
    b.Answer(1);  // go on with the missing file
    ASSERT_TRUE(fs.ExecuteOpen());
    EXPECT_EQ(fs.GetFile(0), "/abs/x.tr");
    b.ChooseCancel();
    EXPECT_FALSE(fs.ExecuteOpen());
    EXPECT_EQ(fs.GetFile(0), "");
    EXPECT_FALSE(fs.ExecuteOpen());  // nothing queued: cancelled
    // All four Execute calls are recorded, including the one that found nothing queued. That is
    // the one Unanswered counts.
    ASSERT_EQ(b.fileSelections.size(), 4u);
    EXPECT_TRUE(b.fileSelections[0].saveAs);
    EXPECT_EQ(b.fileSelections[0].presetName, "de.tr");
    EXPECT_EQ(b.fileSelections[0].title, "Save");
    EXPECT_EQ(b.Unanswered(), 1);
}

}  // namespace

namespace {

// A selector used again without a folder or name of its own starts as its last
// choice left it; a cancelled one leaves it as it was.
TEST(FileSel, StartsAsTheLastChoiceLeftIt) {
    HeadlessSession session;
    auto& b = session.backend;
    FileSel fs;
    fs.Set("proposed.txt");
    // A successful choice of an absolute path sets the active folder and the preset name from that
    // path. A cancel after it changes neither.
    b.Choose("/work/lists/list.txt");
    ASSERT_TRUE(fs.ExecuteSaveAs("Save"));
    EXPECT_EQ(fs.GetActiveDir(), "/work/lists");
    EXPECT_EQ(fs.GetPresetName(), "list.txt");
    b.ChooseCancel();
    EXPECT_FALSE(fs.ExecuteOpen());
    EXPECT_EQ(fs.GetActiveDir(), "/work/lists");
    EXPECT_EQ(fs.GetPresetName(), "list.txt");
    // ClearFiles empties the preset name but keeps the folder, so the relative "translated.txt"
    // resolves under "/work/lists".
    fs.ClearFiles();
    EXPECT_EQ(fs.GetPresetName(), "");
    b.Choose("translated.txt");
    b.Answer(1);
    ASSERT_TRUE(fs.ExecuteOpen());
    EXPECT_EQ(fs.GetFile(0), "/work/lists/translated.txt");
    // A file at the root gives the active folder "/" rather than an empty string.
    b.Choose("/top.txt");
    b.Answer(1);
    ASSERT_TRUE(fs.ExecuteOpen());
    EXPECT_EQ(fs.GetActiveDir(), "/");
}

}  // namespace

namespace {

// An open selector asks before it takes a name where nothing exists; No leaves
// it open for another choice. A save-as selector does not ask.
TEST(FileSel, MissingNameAsksWhetherToContinue) {
    HeadlessSession session;
    auto& b = session.backend;
    FileSel fs;
    // The first choice is answered No, so the chooser opens again. The second is answered Yes and
    // is taken, leaving one message per question.
    b.Choose("/no/such/first.tr");
    b.Answer(0);
    b.Choose("/no/such/second.tr");
    b.Answer(1);
    ASSERT_TRUE(fs.ExecuteOpen());
    EXPECT_EQ(fs.GetFile(0), "/no/such/second.tr");
    ASSERT_EQ(b.messages.size(), 2u);
    EXPECT_EQ(b.messages[0].kind, MessageKind::Question);
    EXPECT_EQ(b.messages[0].buttons, MessageButtons::YesNo);
    // The question names only the last path component.
    EXPECT_EQ(b.messages[0].text, "The file first.tr does not exist.\nDo you want to continue?");
    // Run 1 of the first paragraph is the file name, which is set in bold.
    EXPECT_TRUE(b.messages[0].paragraphs[0][1].bold);

    // After No, the next queued reply is a cancel, so Open fails and file 0 is cleared.
    b.Choose("/no/such/third.tr");
    b.Answer(0);
    b.ChooseCancel();
    EXPECT_FALSE(fs.ExecuteOpen());
    EXPECT_EQ(fs.GetFile(0), "");

    // Neither an existing folder nor any save-as raises a question, so the message count stays at
    // 3 and every queued reply has been used.
    b.Choose("/");  // a folder exists
    ASSERT_TRUE(fs.ExecuteOpen());
    b.Choose("/no/such/saved.tr");
    ASSERT_TRUE(fs.ExecuteSaveAs());
    EXPECT_EQ(b.messages.size(), 3u);
    EXPECT_EQ(b.Unanswered(), 0);
}

}  // namespace
