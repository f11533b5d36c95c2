// The file chooser: GTK's own, filtered by the selector's types, starting in
// its folder with its proposed name; what is chosen is checked before it is taken.
#include <sys/stat.h>

#include "ui/FileSel.h"
#include "ui/gtk3/GtkBackend.h"
#include "ui/gtk3/GtkText.h"

namespace ui::gtk3 {

namespace {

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

}  // namespace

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

}  // namespace ui::gtk3
