// The native window of a TopWindow: title, icons, size limits, resizing, the
// close box and the window's keys; the window's loop, and the list of windows
// that a modal window blocks and a dialog opens over.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <vector>

#include "ui/TopWindow.h"
#include "ui/fltk/Dialogs.h"
#include "ui/fltk/FltkBackend.h"
#include "ui/fltk/KeyMap.h"
#include "ui/fltk/WidgetPeer.h"

namespace ui::fltk {

namespace {

class WindowPeer : public WidgetPeer {
public:
    explicit WindowPeer(TopWindow& window);
    ~WindowPeer() override;
    void StateChanged() override;
    void Place() override;
    Fl_Group* ChildContainer() override;
    // Raises the shown window and gives it the X keyboard focus.
    void TakeFocus() override;

    TopWindow& GetTopWindow() const { return window; }
    Fl_Double_Window* GetFlWindow() const;
    // Shows the native window; modal: above the others and taking their input.
    void Show(bool modal);
    // Input to a blocked window is dropped (another window's modal loop runs).
    void Block(bool block);
    bool IsBlocked() const { return blocked > 0; }
    // The native window was moved or resized.
    void NativeResized();

private:
    void ApplyIcons();
    TopWindow& window;
    int blocked = 0;
    Image smallIcon, largeIcon;  // as last given to the native window
};

std::vector<WindowPeer*> windowPeers;

bool IsInputEvent(int event) {
    switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_KEYBOARD:
    case FL_KEYUP:
    case FL_SHORTCUT:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
    case FL_PASTE: return true;
    default: return false;
    }
}

bool SameImage(const Image& a, const Image& b) { return a.cx == b.cx && a.cy == b.cy && a.pixels == b.pixels; }

class FlTopWindow : public Fl_Double_Window, public PeerLink {
public:
    FlTopWindow(int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h) {
        end();
        callback(CloseCallback);
    }

    WindowPeer* Owner() const { return static_cast<WindowPeer*>(peer); }

    int handle(int event) override {
        WindowPeer* owner = Owner();
        if (owner && owner->IsBlocked() && IsInputEvent(event))
            return 1;
        if (owner && (event == FL_KEYBOARD || event == FL_SHORTCUT || event == FL_KEYUP))
            return HandleKey(event);
        if (owner && event == FL_FOCUS && RestoreFocus())
            return 1;
        return Fl_Double_Window::handle(event);
    }

    void resize(int x, int y, int w, int h) override {
        // The size limits are only a hint to a window manager; without one the
        // window keeps its minimum itself.
        Size min = Owner() && Owner()->GetTopWindow().IsSizeable() ? Owner()->GetTopWindow().GetMinSize() : Size{};
        bool tooSmall = shown() && (w < min.cx || h < min.cy);
        w = std::max(w, min.cx);
        h = std::max(h, min.cy);
        if (tooSmall)
            XResizeWindow(fl_display, fl_xid(this), w, h);
        bool changed = x != this->x() || y != this->y() || w != this->w() || h != this->h();
        Fl_Double_Window::resize(x, y, w, h);
        if (changed && Owner())
            Owner()->NativeResized();
    }

private:
    // Every key reaches the editor's dispatcher here: the focused control's own
    // widget has had its chance already. Nothing is passed on, so FLTK neither
    // moves the focus by itself nor closes the window on Escape.
    int HandleKey(int event) {
        KeyEvent e;
        e.key = Fl::event_key();
        e.state = Fl::event_state();
        e.text = Fl::event_text() ? Fl::event_text() : "";
        e.up = event == FL_KEYUP;
        dword key = TranslateKey(e);
        if (!key)
            return 1;
        // The window the key came to is the one the editor dispatches it in.
        TopWindow& window = Owner()->GetTopWindow();
        Ctrl* focus = Ctrl::GetFocusCtrl();
        if (focus && focus->GetTopWindow() != &window)
            Ctrl::FocusChanged(nullptr);
        TopWindow::Activate(&window);
        // F10 nobody used opens the menu strip, as in GTK programs.
        if (!DispatchKey(key, 1) && key == K_F1 + 9)
            OpenMenuByKey(this);
        return 1;
    }

    // Back in the window, the native focus goes to the control that had it.
    bool RestoreFocus() {
        Ctrl* focus = Ctrl::GetFocusCtrl();
        WidgetPeer* peer = WidgetPeer::Of(focus);
        if (!peer || focus->GetTopWindow() != &Owner()->GetTopWindow())
            return false;
        Fl_Widget* w = peer->FocusWidget();
        if (!w->visible_r() || !w->active_r() || !contains(w))
            return false;
        if (Fl::focus() != w)
            peer->TakeFocus();
        return true;
    }

    static void CloseCallback(Fl_Widget* w, void*) {
        WindowPeer* owner = static_cast<FlTopWindow*>(w)->Owner();
        if (owner && !owner->IsBlocked() && Fl::event() == FL_CLOSE)
            owner->GetTopWindow().CloseBox();
    }
};

FlTopWindow* NewFlWindow(const Rect& r) {
    Fl_Group::current(nullptr);
    auto* window = new FlTopWindow(r.x, r.y, std::max(r.cx, 1), std::max(r.cy, 1));
    Fl_Group::current(nullptr);
    return window;
}
}  // namespace

WindowPeer::WindowPeer(TopWindow& window) : WidgetPeer(window, NewFlWindow(window.GetRect())), window(window) {
    windowPeers.push_back(this);
    Attach();
}

WindowPeer::~WindowPeer() {
    windowPeers.erase(std::remove(windowPeers.begin(), windowPeers.end(), this), windowPeers.end());
    ReleaseForeignChildren(GetFlWindow(), this);
}

Fl_Double_Window* WindowPeer::GetFlWindow() const { return static_cast<Fl_Double_Window*>(widget); }

Fl_Group* WindowPeer::ChildContainer() { return GetFlWindow(); }

void WindowPeer::StateChanged() {
    Fl_Double_Window* w = GetFlWindow();
    if (!w->label() || window.GetTitle() != w->label())
        w->copy_label(window.GetTitle().c_str());
    ApplyIcons();
    Size min = window.GetMinSize();
    if (window.IsSizeable())
        w->size_range(std::max(min.cx, 1), std::max(min.cy, 1), 0, 0);
    else
        w->size_range(w->w(), w->h(), w->w(), w->h());
    if (window.IsEnabled())
        w->activate();
    else
        w->deactivate();
    // The window is shown by its loop, once all its children have widgets.
    if (!window.IsShown() && w->shown())
        w->hide();
}

void WindowPeer::ApplyIcons() {
    if (SameImage(smallIcon, window.GetIcon()) && SameImage(largeIcon, window.GetLargeIcon()))
        return;
    smallIcon = window.GetIcon();
    largeIcon = window.GetLargeIcon();
    std::unique_ptr<Fl_RGB_Image> small = FlImageFromImage(smallIcon), large = FlImageFromImage(largeIcon);
    const Fl_RGB_Image* list[2];
    int count = 0;
    if (small)
        list[count++] = small.get();
    if (large)
        list[count++] = large.get();
    GetFlWindow()->icons(list, count);  // copies the pictures
}

void WindowPeer::Place() {
    Rect r = window.GetRect();
    Fl_Double_Window* w = GetFlWindow();
    if (r.cx <= 0 || r.cy <= 0)
        return;
    if (w->x() != r.x || w->y() != r.y || w->w() != r.cx || w->h() != r.cy) {
        w->resize(r.x, r.y, r.cx, r.cy);  // also asks for this very position when shown
    }
    PlaceChildren(window);
}

void WindowPeer::Show(bool modal) {
    Fl_Double_Window* w = GetFlWindow();
    if (w->shown())
        return;
    if (modal)
        w->set_modal();
    w->show();
}

void WindowPeer::TakeFocus() { RaiseAndFocus(GetFlWindow()); }

void WindowPeer::Block(bool block) { blocked = std::max(0, blocked + (block ? 1 : -1)); }

BlockOthers::BlockOthers(Fl_Window* except) {
    for (WindowPeer* peer : windowPeers) {
        Fl_Window* w = peer->GetFlWindow();
        if (w != except && w->shown()) {
            peer->Block(true);
            blocked.push_back(w);
        }
    }
}

// A window may have gone meanwhile: only the ones still there are let go.
BlockOthers::~BlockOthers() {
    for (Fl_Window* w : blocked)
        for (WindowPeer* peer : windowPeers)
            if (peer->GetFlWindow() == w)
                peer->Block(false);
}

void WindowPeer::NativeResized() {
    Fl_Double_Window* w = GetFlWindow();
    window.PeerResized(w->x(), w->y(), w->w(), w->h());
    PlaceChildren(window);
    w->redraw();
}

Point DialogCentre() {
    for (auto it = windowPeers.rbegin(); it != windowPeers.rend(); ++it) {
        Fl_Window* w = (*it)->GetFlWindow();
        if (w->shown() && w->visible())
            return Point{w->x() + w->w() / 2, w->y() + w->h() / 2};
    }
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h);
    return Point{x + w / 2, y + h / 2};
}

void FltkBackend::RunLoop(TopWindow& window) {
    auto* peer = dynamic_cast<WindowPeer*>(window.GetPeer());
    if (!peer)
        return;
    // The first window of the program runs alone; any later one is modal.
    BlockOthers block(peer->GetFlWindow());
    peer->Show(block.BlockedAny());
    while (!window.IsLoopBroken()) {
        if (!Fl::wait())
            break;  // no window is shown any more: nothing could end the loop
    }
}

std::unique_ptr<CtrlPeer> CreateWindowPeer(TopWindow& window) { return std::make_unique<WindowPeer>(window); }

}  // namespace ui::fltk
