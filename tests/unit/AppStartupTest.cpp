/*
 * Tests AppStartup on its command line and environment. Without --export-tr it returns false and
 * loads the translations that $HOME holds for the LC_ALL locale. With --export-tr it writes a
 * translation file in $HOME named from the language tag, prints that file's path and returns true,
 * setting the exit code to 0, or to 1 with one line on stderr when it fails. Each test keeps HOME
 * and the locale variables under guards named for them, and it clears the translation table before
 * and after it runs.
 */
#include "app/AppStartup.h"

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/Path.h"
#include "base/Translate.h"
#include "tests/TestFiles.h"

using namespace base;

namespace {

// A header line and one entry that maps Replaced to Ersetzt. The first test stores it as de.tr and
// expects the de_DE.UTF-8 locale to pick it up.
const char* kGermanFile = "LANGUAGE \"DE-DE UTF-8\";\n"
                          "\"Replaced\", \"Ersetzt\";\n";

class AppStartupTest : public ::testing::Test {
protected:
    // The table is cleared before and after each test, so translations loaded by one test never
    // answer t_ in another.
    void SetUp() override { ClearTranslations(); }
    void TearDown() override { ClearTranslations(); }
};

}  // namespace

TEST_F(AppStartupTest, LoadsFromHomeAndServesExport) {
    EnvGuard homeVar("HOME"), all("LC_ALL");
    TempDir home;
    home.Write("de.tr", kGermanFile);
    setenv("HOME", home.Path().c_str(), 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);

    char prog[] = "prog";
    char exportArg[] = "--export-tr";
    char* plain[] = {prog, nullptr};
    int exitCode = -1;
    // Without the export flag, startup goes on (false) and the German file is loaded, so t_
    // translates.
    EXPECT_FALSE(AppStartup(1, plain, exitCode));
    EXPECT_STREQ(t_("Replaced"), "Ersetzt");

    char* withExport[] = {prog, exportArg, nullptr};
    testing::internal::CaptureStdout();
    // With the flag, startup ends here with exit code 0 and prints the path of DE-DE.UTF-8.tr,
    // which is built from de_DE.UTF-8.
    EXPECT_TRUE(AppStartup(2, withExport, exitCode));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(printed, home.File("DE-DE.UTF-8.tr") + "\n");
    EXPECT_TRUE(FileExists(home.File("DE-DE.UTF-8.tr")));

    // $HOME now points at a directory that does not exist, so the export fails. Startup still ends
    // (true), but with exit code 1 and a complaint on stderr.
    setenv("HOME", home.File("missing").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(AppStartup(2, withExport, exitCode));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(exitCode, 1);
}

// The language setting names the exported file only when it is a plain tag;
// anything else writes nothing, neither in $HOME nor through a link in it.
TEST_F(AppStartupTest, ExportNamesTheFileOnlyByAPlainLanguageTag) {
    EnvGuard homeVar("HOME"), all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
    // Only LC_ALL is left to name the language.
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    struct Case {
        std::string lcAll;
        std::string written;  // the file's name in $HOME, or "" when nothing may be written
    } cases[] = {
        {"de_DE.UTF-8", "DE-DE.UTF-8.tr"},
        {"sr_RS@latin", "SR-RS.UTF-8.tr"},
        {"C", "EN-US.UTF-8.tr"},
        {"", "EN-US.UTF-8.tr"},  // no setting at all
        {"link/x", ""},
        {"../x", ""},
        {"..", ""},
        {".", ""},
        {"-de", ""},
        {"de\"DE", ""},
        {"de'DE", ""},
        {"de\nDE", ""},
        {"de DE", ""},
        {"de_DE.UTF-8/..", ""},
        {"de_DE\\x", ""},
    };
    char prog[] = "prog";
    char exportArg[] = "--export-tr";
    char* withExport[] = {prog, exportArg, nullptr};
    // Each case gets a fresh $HOME with links named LINK and link that point to another directory.
    // As the table shows, sr_RS@latin loses its @latin part and gets UTF-8, and C or an empty
    // setting gives EN-US.
    for (const Case& c : cases) {
        TempDir home, elsewhere;
        ASSERT_EQ(symlink(elsewhere.Path().c_str(), home.File("LINK").c_str()), 0);
        ASSERT_EQ(symlink(elsewhere.Path().c_str(), home.File("link").c_str()), 0);
        setenv("HOME", home.Path().c_str(), 1);
        setenv("LC_ALL", c.lcAll.c_str(), 1);
        int exitCode = -1;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(AppStartup(2, withExport, exitCode));
        std::string printed = testing::internal::GetCapturedStdout();
        std::string complaint = testing::internal::GetCapturedStderr();
        std::string what = testing::PrintToString(c.lcAll);
        if (c.written.empty()) {
            EXPECT_EQ(exitCode, 1) << what;
            EXPECT_EQ(printed, "") << what;
            EXPECT_NE(complaint.find("is not a plain language tag"), std::string::npos) << what << complaint;
            // The only line feed is the last byte, so the complaint is one line.
            EXPECT_EQ(complaint.find('\n'), complaint.size() - 1) << what << complaint;  // one line
        } else {
            EXPECT_EQ(exitCode, 0) << what << complaint;
            EXPECT_EQ(printed, home.File(c.written) + "\n") << what;
            EXPECT_TRUE(FileExists(home.File(c.written))) << what;
        }
        // rmdir works only on an empty directory, so this fails if the export wrote through a
        // link. The directory is then made again, so the case ends as it began.
        EXPECT_EQ(rmdir(elsewhere.Path().c_str()), 0) << what << ": something was written through the link";
        ASSERT_EQ(mkdir(elsewhere.Path().c_str(), 0700), 0);
    }
    std::string error;
    // Called directly, ExportTranslations rejects LINK/X as well: it returns an empty path and
    // puts the complaint in error.
    EXPECT_EQ(ExportTranslations("/tmp", "LINK/X", error), "");
    EXPECT_NE(error.find("is not a plain language tag"), std::string::npos) << error;
}
