// Start and stop of the GTK3 build's backend.
#include <cstdlib>

#include "ui/BackendStart.h"
#include "ui/gtk3/GtkBackend.h"

namespace ui {

std::unique_ptr<Backend> StartBackend(int& argc, char**& argv, std::string& error) {
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        const char* display = std::getenv("DISPLAY");
        error = display && *display ? std::string("cannot open display ") + display
                                    : std::string("cannot open display (DISPLAY is not set)");
        return nullptr;
    }
    // The model decides what an edit field selects when it gets the focus.
    g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
    gtk3::InstallStyleSheet();
    gtk3::InstallWindowFocus();
    return std::make_unique<gtk3::GtkBackend>();
}

void StopBackend(Backend& backend) {
    if (auto* gtk = dynamic_cast<gtk3::GtkBackend*>(&backend))
        gtk->CloseAllWindows();
}

}  // namespace ui
