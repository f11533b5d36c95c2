// The progress window: a line of text over a bar. The shared Progress decides
// when it opens and how often it changes.
#include <algorithm>

#include "ui/Progress.h"
#include "ui/gtk3/GtkBackend.h"
#include "ui/gtk3/GtkText.h"

namespace ui::gtk3 {

namespace {

// Every method checks window, which is null while closed, so a second Open, Update after Close and
// a repeated Close all do nothing.
class ProgressWindow : public ProgressPeer {
public:
    ~ProgressWindow() override { Close(); }
    void Open(const std::string& title, const std::string& text) override {
        if (window)
            return;
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window), ValidUtf8(title).c_str());
        gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
        gtk_window_set_deletable(GTK_WINDOW(window), FALSE);
        gtk_window_set_focus_on_map(GTK_WINDOW(window), FALSE);  // it takes no input
        if (GtkWindow* owner = Backend().OwnerWindow()) {
            gtk_window_set_transient_for(GTK_WINDOW(window), owner);
            gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
        }
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
        gtk_container_set_border_width(GTK_CONTAINER(box), 12);
        label = gtk_label_new(ValidUtf8(text).c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        // Counts each paint of the label after GTK draws it; PaintText waits on this counter.
        g_signal_connect_after(label, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer self) -> gboolean {
                                   static_cast<ProgressWindow*>(self)->labelPaints++;
                                   return FALSE;
                               }),
                               this);
        bar = gtk_progress_bar_new();
        // A fixed width of 300 with natural height, so the bar does not shrink to its minimum.
        gtk_widget_set_size_request(bar, 300, -1);
        gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
        gtk_container_add(GTK_CONTAINER(window), box);
        // Keeps the windows that DisableWindows reports, so that Close re-enables exactly those.
        disabled = Backend().DisableWindows(window);
        gtk_widget_show_all(window);
        PaintText();
    }
    void Update(const std::string& text, int pos, int total) override {
        if (!window)
            return;
        std::string valid = ValidUtf8(text);
        // When the text is unchanged, the label is left alone and PaintText's wait is skipped.
        bool changed = valid != gtk_label_get_text(GTK_LABEL(label));
        if (changed)
            gtk_label_set_text(GTK_LABEL(label), valid.c_str());
        if (total > 0)
            gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar), std::min(1.0, std::max(0.0, double(pos) / total)));
        else
            gtk_progress_bar_pulse(GTK_PROGRESS_BAR(bar));
        if (changed)
            PaintText();
    }
    void Close() override {
        if (!window)
            return;
        gtk_widget_destroy(window);
        // Pointers are cleared so that a later Open builds a new window and Update returns early.
        window = label = bar = nullptr;
        GtkBackend::EnableWindows(disabled);
        disabled.clear();
    }
    void PumpEvents() override { Backend().PumpEvents(); }

private:
    // Runs events until the label has been painted (the caller's work runs no
    // loop), for half a second at most.
    void PaintText() {
        int before = labelPaints;
        // 500000 microseconds: the wait never passes half a second.
        gint64 end = g_get_monotonic_time() + 500000;
        while (labelPaints == before && g_get_monotonic_time() < end) {
            // Handles one event without blocking, and otherwise sleeps 2 ms so the loop does not
            // spin.
            if (gtk_events_pending())
                gtk_main_iteration_do(FALSE);
            else
                g_usleep(2000);
        }
        // One final pump handles whatever arrived while waiting.
        PumpEvents();
    }

    int labelPaints = 0;
    GtkWidget* window = nullptr;
    GtkWidget* label = nullptr;
    GtkWidget* bar = nullptr;
    std::vector<GtkWidget*> disabled;
};

}  // namespace

std::unique_ptr<ProgressPeer> GtkBackend::CreateProgress() { return std::make_unique<ProgressWindow>(); }

}  // namespace ui::gtk3
