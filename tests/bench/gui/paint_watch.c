/* Presses Return in a dialog and reports, in milliseconds from the press, when
 * the dialog went and when a rectangle of the screen, one grid row, first
 * showed text after it went: at least 8 dark pixels, and the grid's line along
 * the rectangle's lowest pixel row (so that what the dialog left on the screen
 * until the window below repaints is not taken for the row). A press that leaves the dialog open for
 * 1.5 s (a chooser may take the first Return for its completion) is repeated,
 * and the times count from the last press.
 *
 * usage: paint_watch DIALOG_WINDOW X Y W H [TIMEOUT_SECONDS]
 * prints: "<ms to dialog gone> <ms to text painted>", or fails after the timeout. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

#define GRID_LINE 0xDADADAul

static int RowPainted(Display* d, int x, int y, int w, int h) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int dark = 0, line = 0;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            unsigned long p = XGetPixel(image, i, j) & 0xFFFFFFul;
            if (((p >> 16) & 255) < 100 && ((p >> 8) & 255) < 100 && (p & 255) < 100)
                dark++;
            if (j == h - 1 && p == GRID_LINE)
                line++;
        }
    XDestroyImage(image);
    return dark >= 8 && line >= w / 2;
}

static int Shown(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

static void PressReturn(Display* d) {
    KeyCode key = XKeysymToKeycode(d, XK_Return);
    XTestFakeKeyEvent(d, key, True, 0);
    XTestFakeKeyEvent(d, key, False, 0);
    XFlush(d);
}

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: %s DIALOG_WINDOW X Y W H [TIMEOUT_SECONDS]\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d)
        return 2;
    XSetErrorHandler(IgnoreErrors);
    Window dialog = (Window)strtoul(argv[1], NULL, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    double timeout = (argc > 6 ? atof(argv[6]) : 30) * 1e3;

    double start = NowMs(), pressed = start, gone = -1;
    PressReturn(d);
    for (;;) {
        double now = NowMs();
        if (now - start > timeout) {
            fprintf(stderr, "paint_watch: timed out (dialog %s)\n", gone < 0 ? "still shown" : "gone");
            return 1;
        }
        if (gone < 0) {
            if (!Shown(d, dialog)) {
                gone = now;
            } else if (now - pressed > 1500) {
                pressed = NowMs();
                PressReturn(d);
            }
        }
        if (gone >= 0 && RowPainted(d, x, y, w, h)) {
            printf("%.1f %.1f\n", gone - pressed, now - pressed);
            return 0;
        }
        usleep(500);
    }
}
