// Process entry of both programs: start-up translations and --export-tr, the
// GUI backend this build links, the main window, shutdown.
#include <cstdio>

#include "app/AppStartup.h"
#include "lexquill/GuiMain.h"
#include "ui/Backend.h"
#include "ui/BackendStart.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    if (AppStartup(argc, argv, exitCode))
        return exitCode;
    std::string error;
    std::unique_ptr<ui::Backend> backend = ui::StartBackend(argc, argv, error);
    if (!backend) {
        std::fprintf(stderr, "mylexquillplus: %s\n", error.c_str());
        return 1;
    }
    ui::SetBackend(backend.get());
    GuiMain();
    ui::StopBackend(*backend);
    ui::SetBackend(nullptr);
    return 0;
}
