/*
 * Checks the interface-text translation layer: registering texts, looking them up with t_, reading
 * the language from the environment, and parsing, loading and exporting language files. Texts are
 * registered during static initialization, and InterfaceTexts lists them in first-seen order. The
 * translation table is shared process state, so the fixture clears it before and after each test.
 * t_ falls back to the text itself when no translation is loaded. Loading and exporting run
 * against temporary directories passed as the home path.
 */
#include "base/Translate.h"

#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/Path.h"
#include "tests/TestFiles.h"

using namespace base;

namespace {

// These run before any test. The second "Open" must not add a duplicate, and the text with a
// quote, line feed, tab and backslash exercises escaping on export.
InterfaceTextRegistrar registerOpen("Open");
InterfaceTextRegistrar registerSave("Save \"all\"\n\tnow\\");
InterfaceTextRegistrar registerOpenAgain("Open");
const char* kReplaced = RegisterInterfaceText("Replaced");

// A language file in the exported layout: the LANGUAGE header, then each original text, a comma
// and its translation, ended by a semicolon. Whitespace and blank lines between the parts are
// allowed.
const char* kGermanFile = "LANGUAGE \"DE-DE UTF-8\";\n"
                          "\"Open\",\n"
                          "\t\"\xC3\x96"
                          "ffnen\";\n"
                          "\n"
                          "\"Replaced\", \"Ersetzt\";\n";

class TranslateTest : public ::testing::Test {
protected:
    void SetUp() override { ClearTranslations(); }
    void TearDown() override { ClearTranslations(); }
};

}  // namespace

TEST_F(TranslateTest, LookupFallsBackToTheText) {
    EXPECT_STREQ(t_("Open"), "Open");
    AddTranslation("Open", "\xC3\x96"
                           "ffnen");
    const char* translated = t_("Open");
    EXPECT_STREQ(translated, "\xC3\x96"
                             "ffnen");
    EXPECT_EQ(t_(std::string("Open")), "\xC3\x96"
                                       "ffnen");
    ClearTranslations();
    EXPECT_STREQ(translated, "\xC3\x96"
                             "ffnen");  // handed-out pointers stay valid
    EXPECT_STREQ(t_("Open"), "Open");
    AddTranslation("Open", "");  // an empty translation leaves the text as it is
    EXPECT_STREQ(t_("Open"), "Open");
}

TEST_F(TranslateTest, CurrentLanguageFromTheEnvironment) {
    // The cases show that LC_ALL wins over LC_MESSAGES, which wins over LANG, and that an empty
    // value counts as unset. The encoding and the @ part are dropped, and the rest is upper-cased
    // with '-' for '_'. C, POSIX, C.UTF-8 and nothing at all give EN-US.
    EnvGuard all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
    struct Case {
        const char *lcAll, *lcMessages, *lang, *expected;
    } cases[] = {
        {"", "", "de_DE.UTF-8", "DE-DE"},
        {"fr_FR@euro", "", "de_DE.UTF-8", "FR-FR"},
        {"", "cs_CZ.UTF-8", "de_DE", "CS-CZ"},
        {"C", "de_DE", "de_DE", "EN-US"},
        {"", "", "POSIX", "EN-US"},
        {"", "", "C.UTF-8", "EN-US"},
        {"", "", "", "EN-US"},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_MESSAGES", c.lcMessages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(CurrentLanguage(), c.expected) << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    }
}

// The input starts with a // comment and mixes CRLF and LF line ends. Adjacent quoted pieces are
// joined, across line breaks too, so "a" "b" becomes the key "ab". Escapes including octal \001
// and hex \x41 are resolved, and an empty translation is kept as an entry.
TEST_F(TranslateTest, ParseResolvesEscapesAndJoinsPieces) {
    InterfaceTextFile parsed;
    ASSERT_TRUE(ParseInterfaceTextFile("\xEF\xBB\xBF// comment\nLANGUAGE \"DE-DE UTF-8\";\r\n"
                                       "\"Line\\none\", \"Zeile\\neins\";\n"
                                       "\"a\"\n\"b\",\n\t\"c\" \"d\";\n"
                                       "\"q\\\"\\\\\\'\\t\\v\\a\\001\\x41\", \"\";\n",
                                       parsed));
    EXPECT_EQ(parsed.language, "DE-DE UTF-8");
    std::map<std::string, std::string> expected = {
        {"Line\none", "Zeile\neins"},
        {"ab", "cd"},
        {"q\"\\'\t\v\a\001A", ""},
    };
    EXPECT_EQ(parsed.texts, expected);
    // Parsing into the same object again leaves its texts empty, so each parse replaces what was
    // there before.
    ASSERT_TRUE(ParseInterfaceTextFile("LANGUAGE \"EN-US\";", parsed));
    EXPECT_TRUE(parsed.texts.empty());
}

TEST_F(TranslateTest, ParseRejectsMalformedText) {
    // Each string fails for a single reason. A NUL byte inside a text is rejected even though the
    // rest is well formed, and the last case is binary bytes with no header.
    const std::string cases[] = {
        "",
        "\"a\", \"b\";",                      // no header
        "LANGUAGE DE;",                       // header name not quoted
        "LANGUAGE \"DE\"",                    // no semicolon
        "LANGUAGE \"DE\"; \"a\" \"b\";",      // no comma
        "LANGUAGE \"DE\"; \"a\", \"b\"",      // no semicolon after the pair
        "LANGUAGE \"DE\"; \"a\", \"b",        // unterminated text
        "LANGUAGE \"DE\"; \"a\nb\", \"c\";",  // raw line feed in a text
        "LANGUAGE \"DE\"; \"a\\",             // escape at the end
        "LANGUAGE \"DE\"; \"\\x\", \"c\";",   // \x without digits
        "LANGUAGE \"DE\"; \"a\", \"b\"; junk",
        std::string("LANGUAGE \"DE\"; \"a\0\", \"b\";", 25),  // a NUL byte in a text
        "\x7F"
        "ELF\x02\x01\x01\x00\x00",
    };
    for (const std::string& text : cases) {
        InterfaceTextFile parsed;
        EXPECT_FALSE(ParseInterfaceTextFile(text, parsed)) << text;
    }
}

TEST_F(TranslateTest, LoadTranslationsTakesMatchingFilesOnly) {
    // Besides one good file per language, the directory holds files whose entries must not take
    // effect: a binary one, one missing its final semicolon, one not ending in .tr, an unreadable
    // one, a FIFO, a directory named .tr, one in a subdirectory, and two that are too large.
    TempDir home;
    home.Write("DE-DE.UTF-8.tr", kGermanFile);
    home.Write("fr.tr", "LANGUAGE \"FR-FR UTF-8\";\n\"Open\", \"Ouvrir\";\n");
    home.Write("binary.tr", std::string("\x7F"
                                        "ELF\0\0\x01\xFF",
                                        8));
    home.Write("broken.tr", "LANGUAGE \"DE-DE\";\n\"Replaced\", \"Kaputt\"");
    home.Write("other.txt", "LANGUAGE \"DE-DE\";\n\"Open\", \"Wrong\";\n");
    std::string unreadable = home.Write("secret.tr", "LANGUAGE \"DE-DE\";\n\"Open\", \"Secret\";\n");
    chmod(unreadable.c_str(), 0);
    if (geteuid() == 0)
        unlink(unreadable.c_str());                            // root reads anything; a mode-0 file proves nothing then
    ASSERT_EQ(mkfifo(home.File("pipe.tr").c_str(), 0644), 0);  // must not block the start-up
    ASSERT_EQ(mkdir(home.File("dir.tr").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(home.File("sub").c_str(), 0755), 0);
    home.Write("sub/deep.tr", "LANGUAGE \"DE-DE\";\n\"Open\", \"Tief\";\n");
    // Files too large for interface texts are not read: one just over the size,
    // valid but for that, and one of 64 GB that would stop the start-up.
    home.Write("large.tr",
               "LANGUAGE \"DE-DE\";\n\"Open\", \"Gross\";\n" + std::string(kMaxInterfaceTextFileBytes, ' '));
    home.WriteSparse("huge.tr", 64LL << 30);

    // Files are chosen by the language in their header, not their name: fr.tr is taken for
    // "FR-FR", and the lower-case "de-de" still selects the DE-DE file.
    LoadTranslations(home.Path(), "de-de");
    EXPECT_STREQ(t_("Open"), "\xC3\x96"
                             "ffnen");
    EXPECT_STREQ(t_("Replaced"), "Ersetzt");

    ClearTranslations();
    LoadTranslations(home.Path(), "FR-FR");
    EXPECT_STREQ(t_("Open"), "Ouvrir");
    EXPECT_STREQ(t_("Replaced"), "Replaced");

    ClearTranslations();
    LoadTranslations(home.Path(), "DE");  // the whole language code must match
    EXPECT_STREQ(t_("Open"), "Open");
    // A missing directory and an empty path both load nothing, and the table stays empty.
    LoadTranslations(home.File("missing"), "DE-DE");
    LoadTranslations("", "DE-DE");
    EXPECT_STREQ(t_("Open"), "Open");
}

TEST_F(TranslateTest, InterfaceTextsInRegistrationOrderWithoutDuplicates) {
    // The list may hold more texts than this file registers, so only these texts are picked out
    // before their order is compared. "Open" must appear once although it was registered twice.
    const std::vector<std::string>& texts = InterfaceTexts();
    std::vector<std::string> ours;
    for (const std::string& t : texts)
        if (t == "Open" || t == "Replaced" || t.rfind("Save", 0) == 0)
            ours.push_back(t);
    EXPECT_EQ(ours, (std::vector<std::string>{"Open", "Save \"all\"\n\tnow\\", "Replaced"}));
    EXPECT_STREQ(kReplaced, "Replaced");
}

TEST_F(TranslateTest, ExportWritesALanguageFileThatReadsBack) {
    TempDir home;
    AddTranslation("Open", "\xC3\x96"
                           "ffnen");
    AddTranslation("Save \"all\"\n\tnow\\", "Alles \"speichern\"\x01");
    std::string error;
    // On success the return value is the written path under the home directory; for a missing
    // directory it is an empty string with error set.
    std::string path = ExportTranslations(home.Path(), "DE-DE", error);
    ASSERT_EQ(path, home.File("DE-DE.UTF-8.tr")) << error;
    std::string text = ReadBytes(path);
    // rfind at position 0 only tests for a prefix: the header and the first entry must come out
    // byte for byte in the kGermanFile layout.
    EXPECT_EQ(text.rfind("LANGUAGE \"DE-DE UTF-8\";\n\"Open\",\n\t\"\xC3\x96"
                         "ffnen\";\n\n",
                         0),
              0u)
        << text;

    InterfaceTextFile parsed;
    ASSERT_TRUE(ParseInterfaceTextFile(text, parsed)) << text;
    EXPECT_EQ(parsed.language, "DE-DE UTF-8");
    EXPECT_EQ(parsed.texts["Open"], "\xC3\x96"
                                    "ffnen");
    // The quote, line feed, tab, backslash and control byte must survive writing and parsing, so
    // the export has to escape each of them.
    EXPECT_EQ(parsed.texts["Save \"all\"\n\tnow\\"], "Alles \"speichern\"\x01");
    EXPECT_EQ(parsed.texts["Replaced"], "");  // not translated yet

    // A second export never replaces the first.
    std::string second = ExportTranslations(home.Path(), "DE-DE", error);
    // The second file gets ".1" before ".tr", and the first file's bytes stay unchanged.
    EXPECT_EQ(second, home.File("DE-DE.UTF-8.1.tr")) << error;
    EXPECT_EQ(ReadBytes(path), text);

    ClearTranslations();
    LoadTranslations(home.Path(), "DE-DE");
    EXPECT_STREQ(t_("Open"), "\xC3\x96"
                             "ffnen");
    EXPECT_STREQ(t_("Replaced"), "Replaced");

    EXPECT_EQ(ExportTranslations(home.File("missing"), "DE-DE", error), "");
    EXPECT_FALSE(error.empty());
}

// A symbolic link in $HOME under the exported file's name is neither followed
// nor replaced, also when it points to nothing: the next free name is taken.
TEST_F(TranslateTest, ExportDoesNotWriteThroughALinkInHome) {
    TempDir home, elsewhere;
    // The first candidate name is a dangling link and the second a link to an existing file. The
    // export must create nothing at the dangling target, leave the other target's content alone,
    // and write to the ".2" name.
    ASSERT_EQ(symlink(elsewhere.File("dangling.tr").c_str(), home.File("DE-DE.UTF-8.tr").c_str()), 0);
    std::string target = elsewhere.Write("target.tr", "keep");
    ASSERT_EQ(symlink(target.c_str(), home.File("DE-DE.UTF-8.1.tr").c_str()), 0);
    std::string error;
    EXPECT_EQ(ExportTranslations(home.Path(), "DE-DE", error), home.File("DE-DE.UTF-8.2.tr")) << error;
    EXPECT_FALSE(FileExists(elsewhere.File("dangling.tr")));
    EXPECT_EQ(ReadBytes(target), "keep");
}
