// The file selector: FLTK's own chooser (never the GTK one), filtered by the
// selector's types, starting in its folder with its proposed name.
//
// The chooser's name field completes what is typed against the process's
// working folder and moves the cursor to the front of the field on each key,
// so a name typed over the proposed one came out mangled. The field therefore
// gets handlers of our own: typing leaves the text alone, Enter or OK opens a
// typed folder or takes the name, resolved against the chooser's folder (an
// open chooser asks first about a name where nothing exists).
#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/filename.H>
#include <FL/fl_ask.H>

#include <sys/stat.h>

#include "ui/FileSel.h"
#include "ui/fltk/ChooserFilter.h"
#include "ui/fltk/Dialogs.h"
#include "ui/fltk/FltkBackend.h"

namespace ui::fltk {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first widget of type W inside a group, searched depth first.
template <class W>
W* FindWidget(Fl_Group* group) {
    for (int i = 0; i < group->children(); i++) {
        Fl_Widget* child = group->child(i);
        if (W* found = dynamic_cast<W*>(child))
            return found;
        if (Fl_Group* inner = child->as_group())
            if (W* found = FindWidget<W>(inner))
                return found;
    }
    return nullptr;
}

// The chooser's name field and OK button, driven by the handlers below.
struct NameField {
    Fl_File_Chooser& chooser;
    Fl_File_Input* input = nullptr;
    Fl_Return_Button* ok = nullptr;
    bool openOnly = false;
    // The path taken by Enter or OK. The chooser's own value() puts its folder
    // in front of an absolute name that does not exist yet.
    std::string chosen{};

    // What the field holds as an absolute path: "~" and "$VAR" expanded, a
    // relative name taken in the chooser's folder.
    std::string Typed() const {
        char expanded[FL_PATH_MAX];
        fl_filename_expand(expanded, sizeof(expanded), input->value());
        const char* dir = chooser.directory();
        return PresetPath(dir ? dir : "", expanded);
    }

    // Enter or OK: a folder is opened, a file name ends the chooser with its full path in the field.
    void Accept() {
        if (!*input->value()) {
            fl_beep();
            return;
        }
        std::string path = Typed();
        if (IsFolder(path)) {
            chooser.directory(path.c_str());
            input->value("");
            ok->deactivate();
            return;
        }
        if (openOnly && !FileSel::MayOpen(path)) {
            RaiseAndFocus(input->window());  // the question gave the focus back to the editor's window
            return;
        }
        input->value(path.c_str());
        chosen = path;
        chooser.hide();
    }

    static void OnInput(Fl_Widget*, void* data) {
        NameField* field = static_cast<NameField*>(data);
        bool enter = Fl::event() == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter);
        if (enter)
            field->Accept();
        else if (*field->input->value())
            field->ok->activate();
        else
            field->ok->deactivate();
    }

    static void OnOk(Fl_Widget*, void* data) { static_cast<NameField*>(data)->Accept(); }

    // Takes over the field and the OK button; false when this FLTK's chooser is built differently.
    bool Hook() {
        Fl_Window* window = chooser.previewButton->window();
        input = window ? FindWidget<Fl_File_Input>(window) : nullptr;
        ok = window ? FindWidget<Fl_Return_Button>(window) : nullptr;
        if (!input || !ok)
            return false;
        input->when(FL_WHEN_CHANGED | FL_WHEN_ENTER_KEY_ALWAYS);
        input->callback(OnInput, this);
        ok->callback(OnOk, this);
        return true;
    }

    // The proposed name, without its folder and selected whole, so that typing replaces it.
    void Propose(const std::string& name) {
        input->value(name.c_str());
        input->position(input->size(), 0);
        if (!name.empty())
            ok->activate();
    }
};

// Moves the shown chooser over the middle of the editor window.
void Centre(Fl_File_Chooser& chooser) {
    Fl_Window* window = chooser.previewButton->window();
    if (!window)
        return;
    Point c = DialogCentre();
    window->position(c.x - window->w() / 2, c.y - window->h() / 2);
}

}  // namespace

bool FltkBackend::RunFileSel(FileSel& sel, bool saveAs, const std::string& title) {
    std::string shownTitle = !title.empty() ? title : saveAs ? "Save as" : "Open";
    // A proposed name may bring its own folder.
    std::string preset = PresetPath(sel.GetActiveDir(), sel.GetPresetName());
    std::string dir = preset.find('/') != std::string::npos ? preset.substr(0, preset.rfind('/') + 1)
                      : sel.GetActiveDir().empty()          ? "."
                                                            : sel.GetActiveDir();
    std::string filter = ChooserFilter(sel.GetTypes());
    Fl_Group::current(nullptr);
    Fl_File_Chooser chooser(dir.c_str(), filter.empty() ? nullptr : filter.c_str(),
                            saveAs ? Fl_File_Chooser::CREATE : Fl_File_Chooser::SINGLE, shownTitle.c_str());
    chooser.preview(0);
    NameField field{chooser};
    field.openOnly = !saveAs;
    if (field.Hook())
        field.Propose(FileName(preset));
    else if (!preset.empty())
        chooser.value(PresetPath(dir, preset).c_str());

    chooser.show();
    // Showing puts the folder into an open chooser's empty field; selected, a
    // typed path replaces it and a typed name is still taken in that folder.
    if (field.input && !saveAs)
        field.input->position(field.input->size(), 0);
    Centre(chooser);
    while (chooser.shown())
        Fl::wait();

    const char* listed = chooser.value();
    std::string path = !field.chosen.empty() ? field.chosen : listed ? listed : "";
    if (path.empty()) {
        sel.SetResult({});
        return false;
    }
    if (saveAs) {
        path = sel.WithDefaultExt(path);
        if (!FileSel::MayReplace(path)) {
            sel.SetResult({});
            return false;
        }
    }
    sel.SetResult({path});
    return true;
}

}  // namespace ui::fltk
