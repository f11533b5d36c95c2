// The GTK3 backend: declarations shared by its source files. Nothing outside
// ui/gtk3 includes this header; programs only see ui/BackendStart.h.
#pragma once
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Backend.h"
#include "ui/TopWindow.h"

namespace ui::gtk3 {

class WidgetPeer;

class GtkBackend : public Backend {
public:
    GtkBackend();
    ~GtkBackend() override;

    std::unique_ptr<CtrlPeer> CreatePeer(Ctrl& ctrl) override;
    void RunLoop(TopWindow& window) override;
    void PumpEvents() override;
    int MessageBox(MessageKind kind, MessageButtons buttons, const std::vector<Paragraph>& text) override;
    bool RunFileSel(FileSel& sel, bool saveAs, const std::string& title) override;
    std::unique_ptr<ProgressPeer> CreateProgress() override;
    void PopupMenu(const MenuBuilder& builder) override;
    Rect GetWorkArea(Point p) override;
    void SetClipboard(const std::string& text) override;
    std::string GetClipboard() override;

    // [SECTION] Windows
    void WindowOpened(WidgetPeer* peer);
    void WindowClosed(WidgetPeer* peer);
    // The window new dialogs belong to: the last one opened that is still open.
    GtkWindow* OwnerWindow() const;
    // Makes every open window but except insensitive; returns what to restore.
    std::vector<GtkWidget*> DisableWindows(GtkWidget* except);
    static void EnableWindows(const std::vector<GtkWidget*>& disabled);
    void CloseAllWindows();

    // [SECTION] Focus: set while the model moves the native focus itself, so that
    // the focus-in that follows is not reported back as the translator's move.
    bool movingFocus = false;
    void NativeFocusIn(Ctrl& ctrl);

private:
    std::vector<WidgetPeer*> windows;  // open windows, in the order they opened
};

GtkBackend& Backend();

// [SECTION] Helpers shared by the peers
// A pixbuf of an ARGB image (null for an empty image); the caller owns the reference.
GdkPixbuf* PixbufFromImage(const Image& image);
// Adds a style class used by the backend's style sheet (compact widgets).
void AddStyleClass(GtkWidget* widget, const char* name);
// Loads the style sheet that lets widgets be as small as the layouts place them.
void InstallStyleSheet();

// Windows take the keyboard focus themselves where no window manager gives it.
void InstallWindowFocus();

}  // namespace ui::gtk3
