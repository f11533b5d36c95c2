// Modal GTK dialogs: message boxes, the file chooser, and the progress window.
#include <sys/stat.h>

#include <algorithm>

#include "ui/FileSel.h"
#include "ui/Progress.h"
#include "ui/gtk3/GtkBackend.h"
#include "ui/gtk3/GtkText.h"

namespace ui::gtk3 {

namespace {

const char* IconName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Exclamation: return "dialog-warning";
    case MessageKind::Question: return "dialog-question";
    default: return "dialog-information";
    }
}

GtkWidget* NewDialog(const char* title) {
    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), title);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    if (GtkWindow* owner = Backend().OwnerWindow()) {
        gtk_window_set_transient_for(GTK_WINDOW(dialog), owner);
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    }
    return dialog;
}

GtkWidget* MessageContent(MessageKind kind, const std::vector<Paragraph>& text) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(row), 12);
    GtkWidget* icon = gtk_image_new_from_icon_name(IconName(kind), GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(icon, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    for (const Paragraph& paragraph : text) {
        GtkWidget* label = gtk_label_new(nullptr);
        gtk_label_set_markup(GTK_LABEL(label), ParagraphMarkup(paragraph).c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
        gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
        gtk_label_set_selectable(GTK_LABEL(label), FALSE);
        gtk_box_pack_start(GTK_BOX(column), label, FALSE, FALSE, 0);
    }
    gtk_box_pack_start(GTK_BOX(row), column, TRUE, TRUE, 0);
    return row;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void AddFilters(GtkFileChooser* chooser, const FileSel& sel) {
    for (const FileSel::FileType& type : sel.GetTypes()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, ValidUtf8(type.name).c_str());
        for (const std::string& pattern : FileSel::MaskPatterns(type.mask))
            gtk_file_filter_add_pattern(filter, pattern.c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

// Starts in the selector's folder; its proposed name is selected when that
// file exists, and otherwise stands in a save chooser's name field.
void Preset(GtkFileChooser* chooser, const FileSel& sel, bool saveAs) {
    const std::string& dir = sel.GetActiveDir();
    if (!dir.empty() && IsFolder(dir))
        gtk_file_chooser_set_current_folder(chooser, dir.c_str());
    const std::string& name = sel.GetPresetName();
    if (name.empty())
        return;
    std::string path = name[0] == '/' || dir.empty() ? name : dir.back() == '/' ? dir + name : dir + "/" + name;
    if (FileExists(path))
        gtk_file_chooser_set_filename(chooser, path.c_str());
    else if (saveAs)
        gtk_file_chooser_set_current_name(chooser, ValidUtf8(name.substr(name.rfind('/') + 1)).c_str());
}

// The chooser's own button answers with this id, not an accept id, and Return
// in its name or location field and a file activated in its list (also from
// its search) answer with it at once.
// GTK's handling of an accept answer animates a press of the default button
// (a quarter of a second, twice in a save chooser) and refuses names that do
// not exist; what was chosen is checked here instead.
constexpr int chosenResponse = 1;

gboolean ReturnInNameField(GtkWidget* dialog, GdkEventKey* event, gpointer) {
    bool enter =
        event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter;
    if (!enter || (event->state & gtk_accelerator_get_default_mod_mask()) != 0)
        return FALSE;
    // The name or location field only: not the search field, nor a field in
    // a pop-over (the new folder's name).
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    if (!GTK_IS_ENTRY(focus) || GTK_IS_SEARCH_ENTRY(focus) || gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER))
        return FALSE;
    gtk_dialog_response(GTK_DIALOG(dialog), chosenResponse);
    return TRUE;
}

void FileActivated(GtkFileChooser* chooser, gpointer) { gtk_dialog_response(GTK_DIALOG(chooser), chosenResponse); }

// What the chooser may return for its chosen path: "" to stay open. A folder
// is opened in the chooser; a missing name to open and an existing file to
// replace are asked about.
std::string Checked(GtkFileChooser* chooser, const FileSel& sel, bool saveAs, const std::string& path) {
    if (IsFolder(path)) {
        gtk_file_chooser_set_current_folder(chooser, path.c_str());
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(chooser));
        if (saveAs)
            gtk_file_chooser_set_current_name(chooser, "");
        else if (GTK_IS_ENTRY(focus) && !GTK_IS_SEARCH_ENTRY(focus))
            gtk_entry_set_text(GTK_ENTRY(focus), "");
        return "";
    }
    std::string stored = saveAs ? sel.WithDefaultExt(path) : path;
    if (saveAs ? FileSel::MayReplace(stored) : FileSel::MayOpen(stored))
        return stored;
    // The question gave the focus back to the editor's window: the chooser stays open on top.
    gtk_window_present(GTK_WINDOW(chooser));
    return "";
}

// [SECTION] Progress window

class GtkProgress : public ProgressPeer {
public:
    ~GtkProgress() override { Close(); }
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
        g_signal_connect_after(label, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer self) -> gboolean {
                                   static_cast<GtkProgress*>(self)->labelPaints++;
                                   return FALSE;
                               }),
                               this);
        bar = gtk_progress_bar_new();
        gtk_widget_set_size_request(bar, 300, -1);
        gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
        gtk_container_add(GTK_CONTAINER(window), box);
        disabled = Backend().DisableWindows(window);
        gtk_widget_show_all(window);
        PaintText();
    }
    void Update(const std::string& text, int pos, int total) override {
        if (!window)
            return;
        std::string valid = ValidUtf8(text);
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
        gint64 end = g_get_monotonic_time() + 500000;
        while (labelPaints == before && g_get_monotonic_time() < end) {
            if (gtk_events_pending())
                gtk_main_iteration_do(FALSE);
            else
                g_usleep(2000);
        }
        PumpEvents();
    }

    int labelPaints = 0;
    GtkWidget* window = nullptr;
    GtkWidget* label = nullptr;
    GtkWidget* bar = nullptr;
    std::vector<GtkWidget*> disabled;
};

}  // namespace

int GtkBackend::MessageBox(MessageKind kind, MessageButtons buttons, const std::vector<Paragraph>& text) {
    GtkWidget* dialog = NewDialog(g_get_application_name() ? g_get_application_name() : "");
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), MessageContent(kind, text));
    if (buttons == MessageButtons::Ok) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", 1);
    } else {
        gtk_dialog_add_button(GTK_DIALOG(dialog), "Yes", 1);
        gtk_dialog_add_button(GTK_DIALOG(dialog), "No", 0);
        if (buttons == MessageButtons::YesNoCancel)
            gtk_dialog_add_button(GTK_DIALOG(dialog), "Cancel", -1);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 1);
    gtk_widget_show_all(dialog);
    int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    PumpEvents();
    if (response == 1 || response == 0 || response == -1)
        return response;
    return buttons == MessageButtons::YesNo ? 0 : -1;  // closed without a button
}

bool GtkBackend::RunFileSel(FileSel& sel, bool saveAs, const std::string& title) {
    std::string shownTitle = title.empty() ? (saveAs ? "Save as" : "Open") : ValidUtf8(title);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        shownTitle.c_str(), OwnerWindow(), saveAs ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        "Cancel", GTK_RESPONSE_CANCEL, saveAs ? "Save" : "Open", chosenResponse, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(ReturnInNameField), nullptr);
    g_signal_connect(dialog, "file-activated", G_CALLBACK(FileActivated), nullptr);
    AddFilters(chooser, sel);
    Preset(chooser, sel, saveAs);
    std::string chosen;
    while (chosen.empty() && gtk_dialog_run(GTK_DIALOG(dialog)) == chosenResponse) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            std::string path = name;
            g_free(name);
            chosen = Checked(chooser, sel, saveAs, path);
        }
    }
    gtk_widget_destroy(dialog);
    PumpEvents();
    if (chosen.empty())
        return false;
    sel.SetResult({chosen});
    return true;
}

std::unique_ptr<ProgressPeer> GtkBackend::CreateProgress() { return std::make_unique<GtkProgress>(); }

}  // namespace ui::gtk3
