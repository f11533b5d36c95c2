// The language file on buffers: the rows Open takes and the lines the merge
// takes from the reader, the writer's bytes.
#include "lexquill/LanguageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/LanguageFileReading.h"

namespace {

using Entries = std::vector<LanguageEntry>;

// A string literal with the NUL bytes it holds.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

std::string Show(const Entries& entries) {
    std::string s;
    for (const LanguageEntry& e : entries)
        s += "[" + e.master + "|" + e.translation + "]";
    return s;
}

}  // namespace

TEST(LanguageFileWriter, ExampleFileByteForByte) {
    Entries cells = {{"Open", "\xC3\x96"
                              "ffnen"},
                     {"Name:~", "Name:~"},
                     {"Say \"Hello\"", ""}};
    std::string expected = "LANGUAGE \"DE-DE UTF-8\";\n"
                           "\"Open\",\n\t\"\xC3\x96"
                           "ffnen\";\n\n"
                           "\"Name: \",\n\t\"Name: \";\n\n"
                           "\"Say 'Hello'\",\n\t\"\";\n\n";
    std::string file = WriteLanguageFile("/some/folder/DE-DE.UTF-8.tr", cells);
    EXPECT_EQ(file, expected);
    EXPECT_EQ(file.size(), 88u);
}

TEST(LanguageFileWriter, HeaderName) {
    struct Case {
        std::string path, name;
    } cases[] = {
        {"/x/DE-DE.UTF-8.tr", "DE-DE UTF-8"},
        {"/x/de.tr", "de"},
        {"/x/a.b.c.tr", "a b c"},
        {"/x/.tr", ""},
        {"de.tr", "de"},
        {"/x.y/DE-DE.tr", "DE-DE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageHeaderName(c.path), c.name) << c.path;
    EXPECT_EQ(LanguageHeaderLine("/x/DE-DE.UTF-8.tr"), "LANGUAGE \"DE-DE UTF-8\";");
}

TEST(LanguageFileWriter, OutgoingReplacements) {
    struct Case {
        std::string cell, master, translation;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"~", " ", " "},
        {"~~", "  ", "  "},
        {"~a~", " a ", " a "},
        {"a~b", "a~b", "a~b"},  // a tilde inside is a character, not a marker
        {"say \"x\"", "say 'x'", "say 'x'"},
        {"a\\\"b", "a\\'b", "a\\'b"},
        {"a\\ nb", "a\\ nb", "a\\nb"},
        {"\\ n\\ n", "\\ n\\ n", "\\n\\n"},
        {"a\\ Nb", "a\\ Nb", "a\\ Nb"},
        {"a\\~n", "a\\~n", "a\\~n"},
        {"\\ n~", "\\ n ", "\\n "},
        {"a,b;c\td\\t%s\xE2\x82\xAC", "a,b;c\td\\t%s\xE2\x82\xAC", "a,b;c\td\\t%s\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        std::string master, translation;
        AppendMasterText(master, c.cell);
        AppendTranslationText(translation, c.cell);
        EXPECT_EQ(master, c.master) << c.cell;
        EXPECT_EQ(translation, c.translation) << c.cell;
    }
}

TEST(LanguageFileWriter, EmptyCellsAndNoRows) {
    EXPECT_EQ(WriteLanguageFile("/x/de.tr", {}), "LANGUAGE \"de\";\n");
    EXPECT_EQ(WriteLanguageFile("/x/de.tr", Entries(2)), "LANGUAGE \"de\";\n\"\",\n\t\"\";\n\n\"\",\n\t\"\";\n\n");
}

TEST(LanguageFileReader, Cases) {
    struct Case {
        const char* what;
        std::string file;
        Entries entries;
    } cases[] = {
        {"written layout", "LANGUAGE \"de\";\n\"Open\",\n\t\"Offnen\";\n\n", {{"Open", "Offnen"}}},
        {"CR LF line ends", "LANGUAGE \"de\";\r\n\"Open\",\r\n\t\"Off\rnen\";\r\n\r\n", {{"Open", "Offnen"}}},
        {"continued lines", "\"Long \"\n\"text\",\n\t\"Lang\"\n\t\"er\";\n", {{"Long text", "Langer"}}},
        {"tab inside a text", "\"a\tb\",\n\t\"c\";\n", {{"ab", "c"}}},
        {"one line", "\"a\",\"b\";\n\"c\", \"d\";\n", {{"a", "b"}, {"c", "~\"d\""}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",\n\t\"x\";\n", {{"say \"hi\"", "x"}}},
        {"escaped quotes, lost semicolon", "\"a \\\"b\\\"; c\",\n\t\"t\";\n", {{"a \\\"b\\\" c", "t"}}},
        {"odd escaped quotes in both",
         "\"Size 5\\\"\",\n\t\"Gr\xC3\xB6\xC3\x9F"
         "e 5\\\"\";\n",
         {{"Size 5\\\"", "Gr\xC3\xB6\xC3\x9F"
                         "e 5\\\""}}},
        {"odd escaped quotes in the master",
         "\"5\\\" disk\",\n\t\"Diskette\";\n\"next\",\n\t\"n\";\n",
         {{"5\\\" disk", "Diskette"}, {"next", "n"}}},
        {"odd escaped quotes in the translation", "\"inch\",\n\t\"Zoll \\\"\";\n", {{"inch", "Zoll \\\""}}},
        {"escaped quote and comma", "\"a\\\", b\",\n\t\"c\\\", d\";\n", {{"a\\\", b", "c\\\", d"}}},
        {"escaped quote, blank before translation", "\"a\\\"\", \"b\";\n", {{"a\\\"", "~\"b\""}}},
        {"escaped quotes around commas", "\"a\\\",x,\\\"y\",\n\t\"t\";\n", {{"a\\\",x,\\\"y", "t"}}},
        {"escaped quote, blanks after the entry", "\"a\\\"\",\n\t\"b\";  \n", {{"a\\\"", "\"b\" ~"}}},
        {"even escaped quotes",
         "\"say \\\"hi\\\"\",\n\t\"sag \\\"hallo\\\"\";\n",
         {{"say \\\"hi\\\"", "sag \\\"hallo\\\""}}},
        {"master ending in a backslash",
         "\"dir\\\\\",\n\t\"Ordner\\\\\";\n\"a\\\",\n\t\"b\";\n",
         {{"dir\\\\", "Ordner\\\\"}, {"a\\", "b"}}},
        {"empty master", "\"\",\n\t\"lost\";\n\"next\",\n\t\"n\";\n", {{"next", "n"}}},
        {"empty translation", "\"a\",\n\t\"\";\n", {{"a", ""}}},
        {"skipped lines", "LANGUAGE \"x\";\n// c\n\n \"indented\",\n\t\"x\";\n#\"a\",\"b\"\n", {}},
        {"byte-order mark", "\xEF\xBB\xBF\"first\",\n\t\"a\";\n\"second\",\n\t\"b\";\n", {{"second", "b"}}},
        {"NUL byte", Bytes("\"a\",\n\t\"b\";\n\0\"c\",\n\t\"d\";\n"), {{"a", "b"}}},
        {"UTF-16", Bytes("\xFF\xFE\"\0a\0\"\0,\0\n\0"), {}},
        {"space marking", "\" a \",\n\t\"  b  \";\n\" \",\n\t\"  \";\n", {{"~a~", "~ b ~"}, {"~", "~~"}}},
        {"three fields", "\"a\",\"b\",\"c\";\n", {{"a", "b"}}},
        {"only a master", "\"only\"\n\n\"next\",\n\t\"n\";\n", {{"only", ""}, {"next", "n"}}},
        {"unterminated quote", "\"abc,\n\t\"x\";\n\"d\",\"e\"\n", {{"abc,\"x", ""}, {"d", "e"}}},
        {"no semicolon between entries", "\"a\",\n\t\"b\"\n\"c\",\n\t\"d\";\n", {{"a", "bc"}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(OpenedEntries(c.file)), Show(c.entries)) << c.what;
}

TEST(LanguageFileReader, LinesKeepRawFieldsAndTellMissingTranslation) {
    std::vector<LanguageLine> lines = ReadLanguageLines("\" a\",\n\t\"b \";\n\"\",\n\t\"x\";\n\"solo\"\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].master, " a");
    EXPECT_EQ(lines[0].translation, "b ");
    EXPECT_TRUE(lines[0].hasTranslation);
    EXPECT_EQ(lines[1].master, "");
    EXPECT_EQ(lines[2].master, "solo");
    EXPECT_FALSE(lines[2].hasTranslation);
}

TEST(LanguageFileReader, SpaceMarking) {
    struct Case {
        std::string text, marked;
    } cases[] = {
        {"", ""}, {" ", "~"}, {"  ", "~~"}, {"   ", "~ ~"}, {" a", "~a"}, {"a ", "a~"}, {"a b", "a b"}, {"~", "~"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkSpaces(c.text), c.marked) << "'" << c.text << "'";
        if (c.text.find('~') == std::string::npos) {
            EXPECT_EQ(UnmarkSpaces(c.marked), c.text) << "'" << c.text << "'";
        }
    }
}

// What the writer writes, the reader gives back: marker tildes, tildes inside,
// escapes and UTF-8 alike. Only double quotes come back as apostrophes.
TEST(LanguageFile, RoundTrip) {
    Entries cells = {{"~lead", "trail~"}, {"~", "~~"}, {"a~b", "~x~y~"}, {"esc\\n\\t\\001%s", "\xC3\xA4\\v"},
                     {"q\"q", "r\"r"},    {"last", ""}};
    Entries expected = cells;
    expected[4] = {"q'q", "r'r"};
    EXPECT_EQ(Show(OpenedEntries(WriteLanguageFile("/t/de.tr", cells))), Show(expected));
}

// The reader walks the text once; the rules it keeps are the five replacements,
// the split into lines and the comma split. Held against those on many small
// texts made of the bytes the rules look at. Where an escaped quote makes the
// comma split break a field (end inside a quoted text or run two into one), the
// reader keeps the escaped quote inside its text instead, and so do the steps.
namespace {

// The reader against the steps: the same lines with the same fields. Returns
// how many lines the plain comma split broke.
int ExpectSameAsTheSteps(const std::string& text) {
    std::vector<LanguageLine> read = ReadLanguageLines(text);
    std::vector<StepsLine> reference = LanguageLinesByTheSteps(text);
    EXPECT_EQ(read.size(), reference.size()) << testing::PrintToString(text);
    int broken = 0;
    for (size_t i = 0; i < std::min(read.size(), reference.size()); i++) {
        EXPECT_EQ(ShowLine(read[i]), ShowLine(reference[i].line)) << testing::PrintToString(text);
        broken += reference[i].whole ? 0 : 1;
    }
    return broken;
}

}  // namespace

TEST(LanguageFileReader, SameAsTheReplacementsOnRandomTexts) {
    const char alphabet[] = {'"', '"', '"', '\n', '\n', ',', ',', ';', '\t', '\r', 'a', ' ', '~', '\\', '\0'};
    uint32_t state = 1;
    int broken = 0;
    for (int round = 0; round < 30000; round++) {
        std::string text;
        state = state * 1664525u + 1013904223u;
        int length = (int)(state >> 25);
        for (int i = 0; i < length; i++) {
            state = state * 1664525u + 1013904223u;
            size_t pick = (state >> 16) % sizeof(alphabet);
            if ((alphabet[pick] == '\0' || alphabet[pick] == '\\') && (state >> 8) % 8)
                pick = 10;  // NUL bytes and backslashes rarely
            if (round % 2 && (state >> 4) % 8)
                pick = 10;  // long runs of text in every other round
            text += alphabet[pick];
        }
        broken += ExpectSameAsTheSteps(text);
        if (HasFailure())
            return;
    }
    EXPECT_GT(broken, 0);  // the texts do reach lines that the steps break
}

// The same on texts made of whole pieces of entries, so that lines in the
// writer's own shape, read in place, meet every neighbour a line can have.
TEST(LanguageFileReader, SameAsTheReplacementsOnEntryShapedTexts) {
    const char* const pieces[] = {"\"",          "\",\n\t\"", "\";\n",  "\";\n\n", "\",\n", "\n", "\t",
                                  "\r",          ",",         ";",      "text",    " ",     "~",  "\"\"",
                                  "\",\r\n\t\"", "\";\r\n",   "\"\n\"", "\\\"",    "\\",    "\0"};
    uint32_t state = 7;
    int broken = 0;
    for (int round = 0; round < 30000; round++) {
        std::string text;
        state = state * 1664525u + 1013904223u;
        int length = (int)(state >> 27);
        for (int i = 0; i < length; i++) {
            state = state * 1664525u + 1013904223u;
            size_t pick = (state >> 16) % (sizeof(pieces) / sizeof(pieces[0]));
            if ((state >> 4) % 3 == 0) {
                // A whole entry as the writer makes it.
                text += "\"text\",\n\t\"text\";\n\n";
                continue;
            }
            text += pick + 1 == sizeof(pieces) / sizeof(pieces[0]) ? std::string(1, '\0') : std::string(pieces[pick]);
        }
        broken += ExpectSameAsTheSteps(text);
        if (HasFailure())
            return;
    }
    EXPECT_GT(broken, 0);  // the texts do reach lines that the steps break
}
