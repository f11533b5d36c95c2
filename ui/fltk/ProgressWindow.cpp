// The progress window: a line of text over a bar. The shared Progress decides
// when it opens and how often it changes.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Progress.H>

#include "ui/Progress.h"
#include "ui/fltk/Dialogs.h"
#include "ui/fltk/FltkBackend.h"
#include "ui/fltk/FltkText.h"

namespace ui::fltk {

namespace {

class ProgressWindow : public ProgressPeer {
public:
    ~ProgressWindow() override { Close(); }

    void Open(const std::string& title, const std::string& text) override {
        if (window)
            return;
        const int w = 420, h = 90;
        Point c = DialogCentre();
        Fl_Group::current(nullptr);
        window = new Fl_Double_Window(c.x - w / 2, c.y - h / 2, w, h);
        window->copy_label(title.c_str());
        label = new Fl_Box(12, 10, w - 24, 28);
        label->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP);
        bar = new Fl_Progress(12, 46, w - 24, 24);
        bar->selection_color(fl_rgb_color(52, 101, 164));
        window->end();
        Fl_Group::current(nullptr);
        window->callback([](Fl_Widget*, void*) {});  // the work goes on: closing is not offered
        window->set_modal();
        window->clear_visible_focus();  // it takes no input: it does not take the focus when it appears
        block = std::make_unique<BlockOthers>(window);
        SetText(text);
        window->show();
        // Runs events until the window is mapped and exposed, so it is painted
        // (and the windows it uncovered repainted) before the caller works on.
        window->wait_for_expose();
        Fl::flush();
    }

    void Update(const std::string& text, int pos, int total) override {
        if (!window)
            return;
        SetText(text);
        bar->minimum(0);
        bar->maximum(total > 0 ? (float)total : 1.0f);
        bar->value(total > 0 ? (float)pos : 0.0f);
        Fl::flush();
    }

    void Close() override {
        if (!window)
            return;
        window->hide();
        Fl::delete_widget(window);
        window = nullptr;
        block.reset();
        Fl::flush();
    }

    void PumpEvents() override { Fl::check(); }

private:
    void SetText(const std::string& text) {
        std::string escaped = EscapeLabel(text);
        if (!label->label() || escaped != label->label())
            label->copy_label(escaped.c_str());
    }

    Fl_Double_Window* window = nullptr;
    Fl_Box* label = nullptr;
    Fl_Progress* bar = nullptr;
    std::unique_ptr<BlockOthers> block;
};

}  // namespace

std::unique_ptr<ProgressPeer> FltkBackend::CreateProgress() { return std::make_unique<ProgressWindow>(); }

}  // namespace ui::fltk
