// Without a window manager nobody gives a window the keyboard focus: a window
// that opens would not get it, nor one clicked into. The program does it then
// itself: a window takes the focus when it appears (unless it takes no input,
// such as the progress window: no visible focus) and when it is clicked,
// or, while a modal window (a dialog, the chooser, a message box) holds the
// input, that one comes back on top with the focus.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include "ui/fltk/FltkBackend.h"

namespace ui::fltk {

namespace {

bool HasWindowManager() {
    Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 count == 1;
    if (data)
        XFree(data);
    return found;
}

void Focus(Fl_Window* window, Time time) {
    if (!window || !window->shown() || window->override() || HasWindowManager())
        return;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(fl_display, &focus, &revert);
    if (focus != fl_xid(window))
        RaiseAndFocus(window, time);
}

int OnSystemEvent(void* native, void*) {
    const XEvent* event = static_cast<const XEvent*>(native);
    if (event->type == MapNotify && !event->xmap.override_redirect) {
        Fl_Window* window = fl_find(event->xmap.window);
        if (window && !window->parent() && window->visible_focus())
            Focus(window, CurrentTime);
    } else if (event->type == ButtonPress) {
        Fl_Window* window = fl_find(event->xbutton.window);
        Fl_Window* modal = Fl::modal();
        Focus(modal && modal->shown() ? modal : window ? window->top_window() : nullptr, event->xbutton.time);
    }
    return 0;
}

}  // namespace

void RaiseAndFocus(Fl_Window* window, unsigned long time) {
    if (!window || !window->shown() || !window->visible())
        return;
    XRaiseWindow(fl_display, fl_xid(window));
    XSetInputFocus(fl_display, fl_xid(window), RevertToParent, time);
    XFlush(fl_display);
}

void InstallWindowFocus() { Fl::add_system_handler(OnSystemEvent, nullptr); }

}  // namespace ui::fltk
