// Message boxes: an icon beside paragraphs of plain and bold runs, and the buttons asked for.
#include "ui/Prompt.h"
#include "ui/gtk3/GtkBackend.h"
#include "ui/gtk3/GtkText.h"

namespace ui::gtk3 {

namespace {

// Any kind other than Exclamation and Question gets the information icon.
const char* IconName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Exclamation: return "dialog-warning";
    case MessageKind::Question: return "dialog-question";
    default: return "dialog-information";
    }
}

// The dialog is modal and fixed in size. It is centred on the backend's owner window when there is
// one, otherwise on the screen.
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

// The icon sits at the top left. Each paragraph becomes its own wrapping label, at most 60
// characters wide, built from ParagraphMarkup so that run text is escaped.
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

}  // namespace

int GtkBackend::MessageBox(MessageKind kind, MessageButtons buttons, const std::vector<Paragraph>& text) {
    // Falls back to an empty title when no application name is set.
    GtkWidget* dialog = NewDialog(g_get_application_name() ? g_get_application_name() : "");
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), MessageContent(kind, text));
    if (buttons == MessageButtons::Ok) {
        // The response ids double as the return values: 1 for OK or Yes, 0 for No, and -1 for
        // Cancel.
        gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", 1);
    } else {
        gtk_dialog_add_button(GTK_DIALOG(dialog), "Yes", 1);
        gtk_dialog_add_button(GTK_DIALOG(dialog), "No", 0);
        if (buttons == MessageButtons::YesNoCancel)
            gtk_dialog_add_button(GTK_DIALOG(dialog), "Cancel", -1);
    }
    // Enter picks the first button, OK or Yes.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 1);
    gtk_widget_show_all(dialog);
    // Runs a nested loop until a button is pressed or the dialog is closed.
    int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    PumpEvents();
    if (response == 1 || response == 0 || response == -1)
        return response;
    // Closing a YesNo box counts as No (0), since it has no Cancel. Ok and YesNoCancel boxes
    // return -1.
    return buttons == MessageButtons::YesNo ? 0 : -1;  // closed without a button
}

}  // namespace ui::gtk3
