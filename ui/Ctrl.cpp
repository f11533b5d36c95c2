#include "ui/Ctrl.h"

#include <algorithm>

#include "ui/Backend.h"
#include "ui/TopWindow.h"

namespace ui {

Ctrl* Ctrl::focusCtrl = nullptr;

Ctrl::Ctrl() = default;

Ctrl::~Ctrl() {
    if (focusCtrl == this)
        focusCtrl = nullptr;
    // Children outlive this control (they are usually members declared earlier):
    // their native widgets go first, while the parent's still exists.
    DestroyPeers();
    for (Ctrl* child : children)
        child->parent = nullptr;
    children.clear();
    if (parent)
        parent->RemoveChild(this);
}

// [SECTION] Tree

void Ctrl::AddChild(Ctrl* child) {
    if (!child || child == this)
        return;
    if (child->parent)
        child->parent->RemoveChild(child);
    child->parent = this;
    children.push_back(child);
    if (peer)
        child->CreatePeers();
    child->LayoutChanged();
}

void Ctrl::RemoveChild(Ctrl* child) {
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end())
        return;
    children.erase(it);
    child->DestroyPeers();
    child->parent = nullptr;
    ChildRemoved(child);
}

TopWindow* Ctrl::GetTopWindow() {
    Ctrl* c = this;
    while (c && !c->IsTopWindow())
        c = c->parent;
    return static_cast<TopWindow*>(c);
}

// [SECTION] Placement

Ctrl& Ctrl::LeftPos(int x, int cx) {
    h = {Align::Leading, x, cx};
    LayoutChanged();
    return *this;
}

Ctrl& Ctrl::RightPos(int x, int cx) {
    h = {Align::Trailing, x, cx};
    LayoutChanged();
    return *this;
}

Ctrl& Ctrl::HSizePos(int left, int right) {
    h = {Align::Size, left, right};
    LayoutChanged();
    return *this;
}

Ctrl& Ctrl::TopPos(int y, int cy) {
    v = {Align::Leading, y, cy};
    LayoutChanged();
    return *this;
}

Ctrl& Ctrl::BottomPos(int y, int cy) {
    v = {Align::Trailing, y, cy};
    LayoutChanged();
    return *this;
}

Ctrl& Ctrl::VSizePos(int top, int bottom) {
    v = {Align::Size, top, bottom};
    LayoutChanged();
    return *this;
}

void Ctrl::SetRect(int x, int y, int cx, int cy) {
    h = {Align::Leading, x, cx};
    v = {Align::Leading, y, cy};
    LayoutChanged();
}

namespace {
void ResolveAxis(int align, int a, int b, int parentSize, int& pos, int& size) {
    switch (align) {
    case 0:
        pos = a;
        size = b;
        break;  // leading: gap, size
    case 1:
        pos = parentSize - a - b;
        size = b;
        break;  // trailing: gap, size
    default:
        pos = a;
        size = std::max(0, parentSize - a - b);
        break;  // both gaps
    }
}
}  // namespace

Rect Ctrl::Resolve(Size parentSize) const {
    Rect r;
    ResolveAxis((int)h.align, h.a, h.b, parentSize.cx, r.x, r.cx);
    ResolveAxis((int)v.align, v.a, v.b, parentSize.cy, r.y, r.cy);
    return r;
}

Rect Ctrl::GetRect() const { return Resolve(parent ? parent->GetSize() : Size{}); }

Size Ctrl::GetSize() const {
    Rect r = GetRect();
    return {r.cx, r.cy};
}

// [SECTION] State

// A control that is hidden or disabled while it or a child has the focus lets
// the focus go; keys then start at the active window.
void Ctrl::DropFocusInside() {
    for (Ctrl* c = focusCtrl; c; c = c->parent)
        if (c == this) {
            FocusChanged(nullptr);
            return;
        }
}

Ctrl& Ctrl::Show(bool show) {
    if (shown != show) {
        shown = show;
        if (!show)
            DropFocusInside();
        StateChanged();
    }
    return *this;
}

bool Ctrl::IsVisible() const {
    for (const Ctrl* c = this; c; c = c->parent)
        if (!c->shown)
            return false;
    return true;
}

Ctrl& Ctrl::Enable(bool enable) {
    if (enabled != enable) {
        enabled = enable;
        if (!enable && !IsTopWindow())
            DropFocusInside();
        StateChanged();
    }
    return *this;
}

Ctrl& Ctrl::SetEditable(bool e) {
    if (editable != e) {
        editable = e;
        StateChanged();
    }
    return *this;
}

Ctrl& Ctrl::WantFocus(bool want) {
    if (wantFocus != want) {
        wantFocus = want;
        StateChanged();  // the native widget takes the focus by Tab and click, or not
    }
    return *this;
}

Ctrl& Ctrl::Tip(const std::string& t) {
    tip = t;
    StateChanged();
    return *this;
}

// [SECTION] Focus

bool Ctrl::SetFocus() {
    if (!IsVisible() || !IsEnabled())
        return false;
    Ctrl* old = focusCtrl;
    if (old == this) {
        if (peer)
            peer->TakeFocus();
        return true;
    }
    // The focus control is set before the peer takes the native focus, so a
    // backend that reports the native focus change at once finds nothing to do.
    focusCtrl = this;
    TopWindow::Activate(GetTopWindow());
    if (peer)
        peer->TakeFocus();
    if (old)
        old->LostFocus();
    GotFocus();
    if (parent)
        parent->ChildGotFocus();
    return true;
}

void Ctrl::FocusChanged(Ctrl* ctrl) {
    if (ctrl == focusCtrl)
        return;
    Ctrl* old = focusCtrl;
    focusCtrl = ctrl;
    if (old)
        old->LostFocus();
    if (!ctrl)
        return;
    TopWindow::Activate(ctrl->GetTopWindow());
    ctrl->GotFocus();
    if (ctrl->parent)
        ctrl->parent->ChildGotFocus();
}

// [SECTION] Events

bool Ctrl::Key(dword, int) { return false; }

void Ctrl::ChildGotFocus() {
    if (parent)
        parent->ChildGotFocus();
}

void Ctrl::Refresh() {
    if (peer)
        peer->Refresh();
}

void Ctrl::Action() {
    if (WhenAction)
        WhenAction();
}

// [SECTION] Backend

void Ctrl::CreatePeers() {
    if (!peer)
        peer = GetBackend().CreatePeer(*this);
    for (Ctrl* child : children)
        child->CreatePeers();
}

void Ctrl::DestroyPeers() {
    for (Ctrl* child : children)
        child->DestroyPeers();
    peer.reset();
}

void Ctrl::StateChanged() {
    if (peer)
        peer->StateChanged();
}

void Ctrl::LayoutChanged() {
    if (peer)
        peer->LayoutChanged();
    Layout();
    for (Ctrl* child : children)
        child->LayoutChanged();
}

// [SECTION] Key dispatch

namespace {

// The controls Tab can reach, in tree order; from, when it is not one of them,
// is listed too, so that Tab goes on from where it stands.
void CollectFocusable(Ctrl* c, const Ctrl* from, std::vector<Ctrl*>& out) {
    for (Ctrl* child : c->GetChildren()) {
        if (!child->IsShown() || !child->IsEnabled())
            continue;
        if (child->IsWantFocus() || child == from)
            out.push_back(child);
        CollectFocusable(child, from, out);
    }
}

bool MoveFocus(TopWindow* window, Ctrl* from, bool forward) {
    std::vector<Ctrl*> list;
    CollectFocusable(window, from, list);
    if (list.empty())
        return false;
    auto it = std::find(list.begin(), list.end(), from);
    int n = (int)list.size();
    int start = it == list.end() ? (forward ? -1 : n) : (int)(it - list.begin());
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (forward ? step : -step)) % n + n) % n;
        if (list[i] == from)
            return false;
        if (list[i]->IsWantFocus() && list[i]->SetFocus())
            return true;
    }
    return false;
}

}  // namespace

bool DispatchKey(dword key, int count) {
    Ctrl* start = Ctrl::GetFocusCtrl();
    TopWindow* active = TopWindow::GetActiveWindow();
    // A window blocked by another's modal loop takes no keys: they go to the active window.
    if (!start || (start->GetTopWindow() && !start->GetTopWindow()->IsEnabled() && active && active->IsEnabled()))
        start = active;
    if (!start)
        return false;
    TopWindow* window = start->GetTopWindow();
    for (Ctrl* c = start; c; c = c->GetParent()) {
        if (c->Key(key, count))
            return true;
        if (c == window)
            break;
    }
    if (!window)
        return false;
    if (window->HotKey(key))
        return true;
    Ctrl* focus = Ctrl::GetFocusCtrl();
    if (focus && focus->GetTopWindow() != window)
        focus = nullptr;
    switch (key) {
    case K_TAB: return MoveFocus(window, focus, true);
    case K_SHIFT_TAB: return MoveFocus(window, focus, false);
    case K_DOWN:
    case K_RIGHT: return focus && MoveFocus(window, focus, true);
    case K_UP:
    case K_LEFT: return focus && MoveFocus(window, focus, false);
    default: return false;
    }
}

}  // namespace ui
