// A window of its own with a modal loop (Run/Execute/Break).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/Ctrl.h"
#include "ui/FocusReturn.h"

namespace ui {

class TopWindow : public Ctrl {
public:
    TopWindow();
    ~TopWindow() override;
    bool IsTopWindow() const override { return true; }

    TopWindow& Title(const std::string& title);
    const std::string& GetTitle() const { return title; }
    TopWindow& Icon(const Image& image);
    TopWindow& LargeIcon(const Image& image);
    const Image& GetIcon() const { return icon; }
    const Image& GetLargeIcon() const { return largeIcon; }
    TopWindow& Sizeable(bool b = true);
    TopWindow& MinimizeBox(bool b = true);
    TopWindow& MaximizeBox(bool b = true);
    bool IsSizeable() const { return sizeable; }
    TopWindow& SetMinSize(Size sz);
    Size GetMinSize() const { return minSize; }

    // The screen rectangle. Before the window opens it is only stored.
    void SetRect(int x, int y, int cx, int cy) override;
    using Ctrl::SetRect;
    Rect GetRect() const override { return rect; }
    // Work area (the screen without panels) of the screen holding the window's
    // top-left corner, else of the primary screen.
    Rect GetWorkArea() const;

    // Opens the window (creating the backend's peers) if it is not open, then runs
    // its modal loop until Break. Other open windows are disabled meanwhile unless
    // this is the first window of the program.
    int Run(bool appModal = false);
    // Run, then Close. Returns the code given to Break.
    int Execute();
    void Break(int code = 0);
    bool InLoop() const { return loopDepth > 0; }
    bool IsLoopBroken() const { return breakRequested; }
    // Ends a running loop (Break with -1) and closes the window.
    void Close();
    void Open();
    bool IsOpen() const { return open; }

    // The close box (or the window manager's close). Default: Close().
    std::function<void()> WhenClose;
    void CloseBox();  // backends call this when the translator closes the window

    // The window's MenuBar children get a chance at keys nobody used.
    virtual bool HotKey(dword key);

    // Backends: the native window was moved or resized.
    void PeerResized(int x, int y, int cx, int cy);

    // The open window that last had the focus or was opened last (null when none).
    static TopWindow* GetActiveWindow();
    // Open windows, oldest first.
    static const std::vector<TopWindow*>& GetOpenWindows();
    // Backends (and focus changes): window became the active one.
    static void Activate(TopWindow* window);

private:
    std::string title;
    Image icon, largeIcon;
    bool sizeable = false, minimizeBox = false, maximizeBox = false;
    Size minSize;
    Rect rect;
    bool open = false;
    int loopDepth = 0;
    bool breakRequested = false;
    int exitCode = 0;
    bool closePending = false;
    std::vector<TopWindow*> disabledByLoop;
    FocusReturn focusReturn;  // the window and control active when this one opened
    void CloseNow();
};

}  // namespace ui
