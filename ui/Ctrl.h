// The base of every control: a toolkit-neutral model of position, visibility,
// enabled/editable state, focus and the modified mark. A backend mirrors each
// control by a CtrlPeer that it creates when the control's window opens.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/Keys.h"

namespace ui {

class Ctrl;
class TopWindow;

// The backend's side of one control. The model calls these when its state
// changes; the backend reads the new state back from the control.
class CtrlPeer {
public:
    virtual ~CtrlPeer() = default;
    virtual void StateChanged() {}   // shown, enabled, editable, text, label, tip, image, items...
    virtual void LayoutChanged() {}  // the control's rectangle (or a child's) changed
    virtual void Refresh() {}        // repaint
    virtual void TakeFocus() {}      // give the native widget the keyboard focus
};

class Ctrl {
public:
    Ctrl();
    virtual ~Ctrl();
    Ctrl(const Ctrl&) = delete;
    Ctrl& operator=(const Ctrl&) = delete;

    // [SECTION] Tree. Children are kept in the order they were added, which is
    // also the order in which Tab moves the focus.
    void AddChild(Ctrl* child);
    void RemoveChild(Ctrl* child);
    Ctrl* GetParent() const { return parent; }
    const std::vector<Ctrl*>& GetChildren() const { return children; }
    TopWindow* GetTopWindow();
    virtual bool IsTopWindow() const { return false; }

    // [SECTION] Placement in the parent, in pixels. The Z forms are the same:
    // layout zoom is always 1:1 in this program.
    Ctrl& LeftPos(int x, int cx);
    Ctrl& RightPos(int x, int cx);
    Ctrl& HSizePos(int left = 0, int right = 0);
    Ctrl& TopPos(int y, int cy);
    Ctrl& BottomPos(int y, int cy);
    Ctrl& VSizePos(int top = 0, int bottom = 0);
    Ctrl& LeftPosZ(int x, int cx) { return LeftPos(x, cx); }
    Ctrl& RightPosZ(int x, int cx) { return RightPos(x, cx); }
    Ctrl& HSizePosZ(int l = 0, int r = 0) { return HSizePos(l, r); }
    Ctrl& TopPosZ(int y, int cy) { return TopPos(y, cy); }
    Ctrl& BottomPosZ(int y, int cy) { return BottomPos(y, cy); }
    Ctrl& VSizePosZ(int t = 0, int b = 0) { return VSizePos(t, b); }
    // Fixed rectangle in the parent (for a top window: on the screen).
    virtual void SetRect(int x, int y, int cx, int cy);
    void SetRect(const Rect& r) { SetRect(r.x, r.y, r.cx, r.cy); }
    // The rectangle in the parent's coordinates, worked out from the placement
    // and the parent's current size.
    virtual Rect GetRect() const;
    Size GetSize() const;

    // [SECTION] State
    Ctrl& Show(bool show = true);
    Ctrl& Hide() { return Show(false); }
    bool IsShown() const { return shown; }
    bool IsVisible() const;  // shown, and every parent shown
    Ctrl& Enable(bool enable = true);
    Ctrl& Disable() { return Enable(false); }
    bool IsEnabled() const { return enabled; }
    Ctrl& SetEditable(bool editable = true);
    bool IsEditable() const { return editable; }
    bool IsReadOnly() const { return !editable; }
    Ctrl& WantFocus(bool want = true);
    Ctrl& NoWantFocus() { return WantFocus(false); }
    bool IsWantFocus() const { return wantFocus; }
    Ctrl& Tip(const std::string& tip);
    const std::string& GetTip() const { return tip; }

    // The modified mark.
    virtual void SetModify() { modified = true; }
    virtual void ClearModify() { modified = false; }
    virtual bool IsModified() const { return modified; }

    // [SECTION] Focus
    // Makes this the focus control, asks the peer for the native focus, then runs
    // the focus handlers as FocusChanged does. False when the control is not
    // visible or not enabled. WantFocus is not needed (it only steers Tab).
    bool SetFocus();
    bool HasFocus() const { return focusCtrl == this; }
    static Ctrl* GetFocusCtrl() { return focusCtrl; }
    // Called by backends (and tests) when the keyboard focus moved to ctrl (null:
    // away from every control): runs the old focus's LostFocus, ctrl's GotFocus,
    // then its parent's ChildGotFocus (which by default passes it up). Does
    // nothing when ctrl already has the focus, so a backend may report a focus
    // change that SetFocus caused.
    static void FocusChanged(Ctrl* ctrl);

    // [SECTION] Events
    virtual bool Key(dword key, int count);  // false: not used, pass it on
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    virtual void ChildGotFocus();  // default: pass to the parent
    virtual void Refresh();
    virtual void Layout() {}  // the control's size changed

    std::function<void()> WhenAction;
    void Action();

    // [SECTION] Backend
    CtrlPeer* GetPeer() const { return peer.get(); }
    void SetPeer(std::unique_ptr<CtrlPeer> p) { peer = std::move(p); }
    // Creates peers for this control and its children that have none yet
    // (backends call it when a window opens; AddChild on an open window too).
    void CreatePeers();
    void DestroyPeers();

protected:
    // A child left this control (removed, or destroyed before its parent).
    virtual void ChildRemoved(Ctrl* child) {}
    void StateChanged();   // tells the peer
    void LayoutChanged();  // tells this control's and the children's peers

private:
    enum class Align { Leading, Trailing, Size };
    struct Axis {
        Align align = Align::Leading;
        int a = 0, b = 0;  // Leading/Trailing: gap, size; Size: both gaps
    };
    Rect Resolve(Size parentSize) const;
    void DropFocusInside();

    Ctrl* parent = nullptr;
    std::vector<Ctrl*> children;
    Axis h, v;
    bool shown = true;
    bool enabled = true;
    bool editable = true;
    bool wantFocus = false;
    bool modified = false;
    std::string tip;
    std::unique_ptr<CtrlPeer> peer;
    static Ctrl* focusCtrl;
    friend class TopWindow;
};

// Offers a key to the focused control, then to each parent up to the window's
// Key, then to the window's menu accelerators, then moves the focus (Tab,
// Shift+Tab, arrows). Returns true when something used it.
bool DispatchKey(dword key, int count = 1);

}  // namespace ui
