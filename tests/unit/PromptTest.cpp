/*
 * Tests the message layer over the headless backend. ParseQtf turns markup into paragraphs of bold
 * or plain runs, and DeQtf escapes plain text so it parses back unchanged. FitMessage cuts long
 * words and long paragraph lists. The prompt functions record kind, buttons, fitted text and
 * whether a queued answer was used. Show flattens paragraphs into one string so each expectation
 * is a literal.
 */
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
    // Here & ends a paragraph, [* ... ] is bold and may nest, and a backquote makes the next
    // character literal, so `&`[x`]`` gives &[x]`. a&&b holds an empty middle paragraph, so Show
    // prints two bars.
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
    // A newline in the plain text becomes a paragraph break, while the brackets stay text.
    EXPECT_EQ(Show(ParseQtf(DeQtf("line one\nline [two]"))), "line one|line [two]");
    EXPECT_EQ(Show(ParseQtf("Unable to open&[* " + DeQtf("/tmp/a&[b].tr") + " ]")), "Unable to open|{/tmp/a&[b].tr}");
}

TEST(MessageBoxes, KindsButtonsAndDefaults) {
    HeadlessSession session;
    auto& b = session.backend;
    b.Answer(0);
    EXPECT_EQ(PromptYesNoCancel("Save?"), 0);
    EXPECT_EQ(PromptYesNoCancel("Again?"), -1);  // nothing queued: closed
    // With no answer queued, each kind returns its own value: -1 for yes/no/cancel, 0 for yes/no
    // and 1 for the OK boxes. Four of the five prompts go unanswered.
    EXPECT_EQ(PromptYesNo("Delete?"), 0);
    EXPECT_EQ(PromptOK("Done"), 1);
    EXPECT_EQ(Exclamation("Unable to open&[* x ]"), 1);
    ASSERT_EQ(b.messages.size(), 5u);
    EXPECT_TRUE(b.messages[0].answered);
    EXPECT_FALSE(b.messages[1].answered);
    EXPECT_EQ(b.messages[2].buttons, MessageButtons::YesNo);
    EXPECT_EQ(b.messages[3].kind, MessageKind::Information);
    EXPECT_EQ(b.messages[4].kind, MessageKind::Exclamation);
    // The backend's text joins paragraphs with a newline and drops the bold markup.
    EXPECT_EQ(b.messages[4].text, "Unable to open\nx");
    EXPECT_EQ(b.Unanswered(), 4);
}

const std::string kEllipsis = "\xE2\x80\xA6";

size_t Characters(const std::string& s) {
    size_t n = 0;
    // Counts each byte whose top two bits are not 10, so UTF-8 continuation bytes add nothing: the
    // bytes C3 A4 count as one.
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string Repeat(const std::string& unit, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; i++)
        text += unit;
    return text;
}

// What a message quotes is cut in the middle where it would make the box wider
// or taller than the screen; short texts stay whole.
TEST(MessageBoxes, LongTextsLoseTheirMiddle) {
    const std::string x80 = std::string(80, 'x');
    const std::string path = Repeat("/folder", 600) + "/de.tr";  // 4,206 characters, no blank
    const std::string ae = "\xC3\xA4";
    struct Case {
        std::string qtf;
        std::string shown;
    } cases[] = {
        {"Unable to open&[* a.tr ]", "Unable to open|{a.tr}"},
        {"word " + x80 + " word", "word " + x80 + " word"},
        {"Unable to open " + DeQtf(path),
         "Unable to open " + path.substr(0, 39) + kEllipsis + path.substr(path.size() - 40)},
        {"The filter term '/" + std::string(100 * 1024, 'a') + "/' takes too long",
         "The filter term " + ("'/" + std::string(37, 'a')) + kEllipsis + (std::string(38, 'a') + "/'") +
             " takes too long"},
        {"[* " + Repeat(ae, 200) + " ] after", "{" + Repeat(ae, 39) + kEllipsis + Repeat(ae, 40) + "} after"},
        {"plain [* " + std::string(100, 'b') + " ]",
         "plain {" + std::string(39, 'b') + kEllipsis + std::string(40, 'b') + "}"},
    };
    // A cut keeps 39 characters, the ellipsis and the last 40. In the path case only the path
    // loses its middle, the 80-character word stays whole, and the bold case counts two-byte
    // characters, not bytes.
    for (const Case& c : cases) {
        std::vector<Paragraph> text = ParseQtf(c.qtf);
        FitMessage(text);
        EXPECT_EQ(Show(text), c.shown) << c.qtf.substr(0, 100);
    }

    // Many short words in one paragraph: its start and its end.
    std::vector<Paragraph> text = ParseQtf(Repeat("ab ", 10000) + "end");
    FitMessage(text);
    ASSERT_EQ(text.size(), 1u);
    // 10000 copies of ab plus end are cut to 1200 characters in all.
    EXPECT_EQ(Characters(Show(text)), 1200u);
    EXPECT_EQ(Show(text).substr(0, 6), "ab ab ");
    EXPECT_EQ(Show(text).substr(Show(text).size() - 6), "ab end");

    // Many paragraphs: the first six and the last five, with an ellipsis between.
    std::string many;
    for (int i = 0; i < 100; i++)
        many += (i ? "&" : "") + std::to_string(i) + " " + Repeat("cd ", 100);
    text = ParseQtf(many);
    FitMessage(text);
    // 100 paragraphs shrink to 12: indices 0 to 5, the ellipsis paragraph at 6, and 7 to 11 taken
    // from the last five.
    ASSERT_EQ(text.size(), 12u);
    EXPECT_EQ(Show({text[6]}), kEllipsis);
    EXPECT_EQ(Show({text[0]}).substr(0, 5), "0 cd ");
    EXPECT_EQ(Show({text[11]}).substr(0, 6), "99 cd ");
    size_t total = 0;
    for (const Paragraph& p : text)
        total += Characters(Show({p}));
    EXPECT_LE(total, 1200u);
}

TEST(MessageBoxes, PromptsShowTheFittedText) {
    HeadlessSession session;
    const std::string path = "/" + std::string(4000, 'p') + ".tr";
    EXPECT_EQ(Exclamation("Unable to open " + DeQtf(path)), 1);
    ASSERT_EQ(session.backend.messages.size(), 1u);
    EXPECT_EQ(session.backend.messages[0].text,
              "Unable to open /" + std::string(38, 'p') + kEllipsis + std::string(37, 'p') + ".tr");
}

}  // namespace
