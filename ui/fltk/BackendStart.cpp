// Start and stop of the X11 build's backend.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "ui/BackendStart.h"
#include "ui/fltk/Dialogs.h"
#include "ui/fltk/FltkBackend.h"

namespace ui {

std::unique_ptr<Backend> StartBackend(int& argc, char**& argv, std::string& error) {
    // FLTK exits the process when it cannot open the display: try first.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = std::string("cannot open display ") + XDisplayName(nullptr);
        return nullptr;
    }
    fl_open_display(display);
    fltk::InstallWindowFocus();
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);  // the file chooser must not load GTK
    Fl::scheme("gtk+");
    Fl::visual(FL_DOUBLE | FL_RGB);
    // Close to the GTK3 build's default look: 13-pixel text on a light grey.
    FL_NORMAL_SIZE = 13;
    Fl::background(246, 245, 244);
    fltk::SetProgramName(argc > 0 ? argv[0] : nullptr);
    // Desktops group the windows by their class: the program's own name.
    Fl_Window::default_xclass(fltk::ProgramName());
    return std::make_unique<fltk::FltkBackend>();
}

void StopBackend(Backend& backend) {
    while (Fl_Window* window = Fl::first_window())
        window->hide();
    Fl::flush();
}

}  // namespace ui
