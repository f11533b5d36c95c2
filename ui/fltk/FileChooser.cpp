// The file selector: FLTK's own chooser (never the GTK one), filtered by the
// selector's types, starting in its folder with its proposed name.
#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>

#include <sys/stat.h>

#include "ui/Backend.h"
#include "ui/fltk/ChooserFilter.h"
#include "ui/fltk/Dialogs.h"

namespace ui::fltk {

namespace {

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The chooser's overwrite question covers the name as typed; when the default
// extension makes it another name, that file is asked about here.
bool MayOverwrite(const std::string& path) {
    if (!IsFile(path))
        return true;
    std::vector<Paragraph> text = {{TextRun{"A file named ", false}, TextRun{FileName(path), true},
                                    TextRun{" already exists.", false}},
                                   {TextRun{"Do you want to replace it?", false}}};
    return RunMessageBox(MessageKind::Question, MessageButtons::YesNo, text) == 1;
}

}  // namespace

bool RunFileChooser(FileSel& sel, bool saveAs, const std::string& title) {
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    Fl_Native_File_Chooser chooser(saveAs ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                          : Fl_Native_File_Chooser::BROWSE_FILE);
    std::string shownTitle = !title.empty() ? title : saveAs ? "Save as" : "Open";
    chooser.title(shownTitle.c_str());
    std::string filter = ChooserFilter(sel.GetTypes());
    if (!filter.empty())
        chooser.filter(filter.c_str());
    if (!sel.GetActiveDir().empty())
        chooser.directory(sel.GetActiveDir().c_str());
    std::string preset = PresetPath(sel.GetActiveDir(), sel.GetPresetName());
    if (!preset.empty())
        chooser.preset_file(preset.c_str());
    if (saveAs)
        chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);

    if (chooser.show() != 0 || !chooser.filename() || !*chooser.filename()) {
        sel.SetResult({});
        return false;
    }
    std::string path = chooser.filename();
    if (saveAs) {
        std::string withExt = sel.WithDefaultExt(path);
        if (withExt != path && !MayOverwrite(withExt)) {
            sel.SetResult({});
            return false;
        }
        path = withExt;
    }
    sel.SetResult({path});
    return true;
}

}  // namespace ui::fltk
