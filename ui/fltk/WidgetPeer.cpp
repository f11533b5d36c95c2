/*
 * Gives each control's FLTK widget its place in the native tree and keeps it in step with the
 * control. A peer links itself to its widget through PeerLink. Attach puts the widget into the
 * nearest ancestor group that hosts children, places it at the control's rectangle in window
 * coordinates, and applies the shown, enabled and tip state. Focus moves both ways: TakeFocus
 * moves the native focus, NativeFocus reports native focus to the model, and a shared flag keeps
 * each from echoing the other.
 */
#include "ui/fltk/WidgetPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "ui/TopWindow.h"

namespace ui::fltk {

namespace {
// Set while TakeFocus moves the native focus, so that NativeFocus does not report that move back
// to the model as a new focus change.
bool movingFocus = false;

// Starts at the parent, not the control itself, and the nearest ancestor whose peer hosts children
// wins; with none, the result is null and Attach leaves the widget out of any group.
Fl_Group* HostFor(const Ctrl& ctrl) {
    for (Ctrl* p = ctrl.GetParent(); p; p = p->GetParent())
        if (WidgetPeer* peer = WidgetPeer::Of(p))
            if (Fl_Group* host = peer->ChildContainer())
                return host;
    return nullptr;
}
}  // namespace

void ReleaseForeignChildren(Fl_Group* group, WidgetPeer* owner) {
    // Walks backwards because remove shifts the later children down; children without a PeerLink
    // or with no peer stay in the group.
    for (int i = group->children() - 1; i >= 0; i--) {
        PeerLink* link = dynamic_cast<PeerLink*>(group->child(i));
        if (link && link->peer && link->peer != owner)
            group->remove(i);
    }
}

WidgetPeer::WidgetPeer(Ctrl& ctrl, Fl_Widget* widget) : ctrl(ctrl), widget(widget) {
    if (PeerLink* link = dynamic_cast<PeerLink*>(widget))
        link->peer = this;
}

WidgetPeer::~WidgetPeer() {
    if (PeerLink* link = dynamic_cast<PeerLink*>(widget))
        link->peer = nullptr;
    if (widget->parent())
        widget->parent()->remove(widget);
    if (Fl_Window* window = widget->as_window())
        window->hide();
    Fl::delete_widget(widget);
}

void WidgetPeer::Attach() {
    if (Fl_Group* host = HostFor(ctrl))
        host->add(widget);
    Place();
    // A window is not shown here; its own StateChanged, called next, leaves showing to the
    // window's loop.
    if (!widget->as_window())
        WidgetPeer::ApplyCommonState();
    StateChanged();
}

void WidgetPeer::ApplyCommonState() {
    bool visible = ctrl.IsShown();
    if (visible && !widget->visible())
        widget->show();
    else if (!visible && widget->visible())
        widget->hide();
    if (ctrl.IsEnabled())
        widget->activate();
    else
        widget->deactivate();
    const std::string& tip = ctrl.GetTip();
    const char* old = widget->tooltip();
    // An empty tip clears it; the copy is skipped when the text is unchanged.
    if (tip.empty())
        widget->tooltip(nullptr);
    else if (!old || tip != old)
        widget->copy_tooltip(tip.c_str());
}

void WidgetPeer::StateChanged() {
    ApplyCommonState();
    widget->redraw();
}

void WidgetPeer::Place() {
    Point at = WindowOffset(ctrl);
    Rect r = ctrl.GetRect();
    // Resizes only on a real change, then redraws the whole window so the widget's old place is
    // painted over.
    if (widget->x() != at.x || widget->y() != at.y || widget->w() != r.cx || widget->h() != r.cy) {
        widget->resize(at.x, at.y, r.cx, r.cy);
        if (widget->window())
            widget->window()->redraw();
    }
}

void WidgetPeer::LayoutChanged() { Place(); }

void WidgetPeer::Refresh() { widget->redraw(); }

void WidgetPeer::TakeFocus() {
    Fl_Widget* w = FocusWidget();
    if (Fl::focus() == w)
        return;
    movingFocus = true;
    // When take_focus refuses, Fl::focus sets the focus directly.
    if (!w->take_focus())
        Fl::focus(w);
    movingFocus = false;
}

void WidgetPeer::NativeFocus() {
    if (!movingFocus && Ctrl::GetFocusCtrl() != &ctrl)
        Ctrl::FocusChanged(&ctrl);
}

WidgetPeer* WidgetPeer::Of(const Ctrl* ctrl) { return ctrl ? dynamic_cast<WidgetPeer*>(ctrl->GetPeer()) : nullptr; }

Point WindowOffset(const Ctrl& ctrl) {
    Point at;
    // Sums the offsets up to the top window, leaving its own rectangle out: a control at (5,10)
    // inside a panel at (20,30) gives (25,40).
    for (const Ctrl* c = &ctrl; c && !c->IsTopWindow(); c = c->GetParent()) {
        Rect r = c->GetRect();
        at.x += r.x;
        at.y += r.y;
    }
    return at;
}

void PlaceChildren(Ctrl& ctrl) {
    for (Ctrl* child : ctrl.GetChildren()) {
        if (WidgetPeer* peer = WidgetPeer::Of(child))
            peer->Place();
        PlaceChildren(*child);
    }
}

std::unique_ptr<Fl_RGB_Image> FlImageFromImage(const Image& image) {
    // Also refuses a pixel vector shorter than cx*cy, so the loop never reads past its end.
    if (image.IsEmpty() || image.pixels.size() < (size_t)image.cx * image.cy)
        return nullptr;
    // Fl_RGB_Image does not own its pixels: they are kept in a buffer that the
    // image deletes (alloc_array).
    size_t count = (size_t)image.cx * image.cy;
    uchar* rgba = new uchar[count * 4];
    for (size_t i = 0; i < count; i++) {
        // Reorders one ARGB word into RGBA bytes: 0x80FF0000 becomes FF, 00, 00, 80.
        uint32_t p = image.pixels[i];
        rgba[i * 4 + 0] = (p >> 16) & 0xFF;
        rgba[i * 4 + 1] = (p >> 8) & 0xFF;
        rgba[i * 4 + 2] = p & 0xFF;
        rgba[i * 4 + 3] = (p >> 24) & 0xFF;
    }
    auto flImage = std::make_unique<Fl_RGB_Image>(rgba, image.cx, image.cy, 4);
    // Setting alloc_array hands the buffer to the image, which deletes it with itself.
    flImage->alloc_array = 1;
    return flImage;
}

}  // namespace ui::fltk
