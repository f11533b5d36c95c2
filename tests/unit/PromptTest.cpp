#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Prompt.h"
#include "ui/headless/HeadlessBackend.h"

using namespace ui;

namespace {

// Paragraphs as text, bold runs in braces.
std::string Show(const std::vector<Paragraph>& ps) {
    std::string out;
    for (size_t i = 0; i < ps.size(); ++i) {
        if (i)
            out += '|';
        for (const TextRun& r : ps[i])
            out += r.bold ? "{" + r.text + "}" : r.text;
    }
    return out;
}

TEST(Qtf, Parse) {
    struct Case {
        const char* qtf;
        const char* shown;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"Unable to open&[* de.tr ]", "Unable to open|{de.tr}"},
        {"Save changes to [* a.tr ] ?", "Save changes to {a.tr} ?"},
        {"a&&b", "a||b"},
        {"`&`[x`]``", "&[x]`"},
        {"[* bold [* inner ] still ] plain", "{bold inner still} plain"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(ParseQtf(c.qtf)), c.shown) << c.qtf;
}

TEST(Qtf, DeQtfShowsEveryCharacterAsItStands) {
    const std::string texts[] = {
        "C:\\path\\[de]&co`s {x} ^a^ @b #c $d |e ~f *g _h =i <j> /k",
        "~Hello\\n world%s",
        "",
    };
    for (const std::string& t : texts) {
        std::vector<Paragraph> ps = ParseQtf(DeQtf(t));
        ASSERT_EQ(ps.size(), 1u) << t;
        EXPECT_EQ(Show(ps), t);
    }
    EXPECT_EQ(Show(ParseQtf(DeQtf("line one\nline [two]"))), "line one|line [two]");
    EXPECT_EQ(Show(ParseQtf("Unable to open&[* " + DeQtf("/tmp/a&[b].tr") + " ]")), "Unable to open|{/tmp/a&[b].tr}");
}

TEST(MessageBoxes, KindsButtonsAndDefaults) {
    HeadlessSession session;
    auto& b = session.backend;
    b.Answer(0);
    EXPECT_EQ(PromptYesNoCancel("Save?"), 0);
    EXPECT_EQ(PromptYesNoCancel("Again?"), -1);  // nothing queued: closed
    EXPECT_EQ(PromptYesNo("Delete?"), 0);
    EXPECT_EQ(PromptOK("Done"), 1);
    EXPECT_EQ(Exclamation("Unable to open&[* x ]"), 1);
    ASSERT_EQ(b.messages.size(), 5u);
    EXPECT_TRUE(b.messages[0].answered);
    EXPECT_FALSE(b.messages[1].answered);
    EXPECT_EQ(b.messages[2].buttons, MessageButtons::YesNo);
    EXPECT_EQ(b.messages[3].kind, MessageKind::Information);
    EXPECT_EQ(b.messages[4].kind, MessageKind::Exclamation);
    EXPECT_EQ(b.messages[4].text, "Unable to open\nx");
    EXPECT_EQ(b.Unanswered(), 4);
}

}  // namespace
