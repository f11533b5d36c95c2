/*
 * Runs before the GUI: warns on stderr when the executable's own path cannot be found, and loads
 * translations from $HOME for the current language. Only when --export-tr is given does it export
 * them, set exitCode and return true.
 */
#include "app/AppStartup.h"

#include <cstdio>
#include <string>

#include "base/Path.h"
#include "base/Translate.h"

namespace {

// Any argument after the program name that equals "--export-tr" exactly counts, in any position;
// null entries are skipped.
bool HasExportOption(int argc, char** argv) {
    for (int a = 1; a < argc; ++a)
        if (argv[a] && std::string(argv[a]) == "--export-tr")
            return true;
    return false;
}

}  // namespace

bool AppStartup(int argc, char** argv, int& exitCode) {
    if (base::GetExeFilePath().empty())
        std::fprintf(stderr,
                     "mylexquillplus: the program's own file cannot be found; its menus follow the name it was "
                     "started as, '%s'\n",
                     base::GetFileName(base::GetStartedAsPath()).c_str());
    std::string home = base::GetHomeDirectory();
    base::LoadTranslations(home, base::CurrentLanguage());
    if (!HasExportOption(argc, argv))
        return false;
    std::string error = base::LanguageSettingProblem();
    std::string path;
    // The export runs only when the language setting has no problem, so a setting problem reaches
    // the error branch below with its own text.
    if (error.empty())
        path = base::ExportTranslations(home, base::CurrentLanguage(), error);
    // An empty path means failure: the text printed is whatever the setting check or the export
    // left in error, and the exit code is 1.
    if (path.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        exitCode = 1;
    } else {
        std::printf("%s\n", path.c_str());
        exitCode = 0;
    }
    return true;
}
