// The program's image list: 103 named pictures, drawn in code on first use.
// Each is reached by its name (Images::icon64()) or by its index.
#pragma once
#include <string>

#include "ui/Geometry.h"

// Every image name, in list order.
// clang-format off
#define LEXQUILL_IMAGE_NAMES(X) \
    X(control16) X(find_replace_24) X(pdf) X(find_replace_16) X(pdf2) X(icon32) X(icon64) X(icon) X(html) \
    X(export_xml) X(export_xls) X(export_txt) X(export_sxw) X(export_psw) X(export_pdb) X(export_ott) \
    X(export_odt) X(export_ltx) X(export_exp) X(export_doc) X(export_any) X(protect_16) X(file_unlocked_24) \
    X(arrowsright_24) X(protect_24) X(arrowsleft_24) X(searchopen_24) X(file_locked_24) X(file_unlocked_16) \
    X(file_locked_16) X(refresh_16) X(clipboard_16) X(clipboard_24) X(finger) X(clippaste_16) X(shiftleft) \
    X(cellright) X(delete_table_row) X(document_new) X(document_new_16) X(doc_new_from_tpl) X(clippaste_24) \
    X(doc_new_from_tpl_16) X(document_open) X(filesave_2) X(addline) X(filesave_3) X(go_bottom) X(zoom_out) \
    X(fill) X(folder) X(zoom_original) X(grayscale) X(rotate) X(increment) X(zoom_in) X(zoom_fit_best) \
    X(tplfolder) X(zoom_out_16) X(zoom_original_16) X(zoom_in_16) X(zoom_fit_best_16) X(showall_24) \
    X(showall_16) X(rotate_16) X(restore_24) X(restore_16) X(invert_16) X(insert_table_row_16) X(increment_16) \
    X(advanced_16) X(hide_table_column_16) X(hide_16) X(grayscale_16) X(advanced_24) X(go_top_2_16) \
    X(go_top_16) X(go_last_2_16) X(go_last_16) X(go_first_2_16) X(go_first_16) X(go_bottom_2_16) \
    X(go_bottom_16) X(folder_16) X(fill_16) X(filesave_16) X(expand_16) X(document_open_16) X(del_table_row_16) \
    X(collapse_16) X(imagefilters_16) X(addline_16) X(go_first) X(imagefilters_24) X(preferences_menu16) \
    X(go_last) X(collapse_24) X(search) X(help2_16) X(help2_24) X(invert) X(go_top) X(insert_table_row)
// clang-format on

class Images {
public:
#define LEXQUILL_IMAGE_INDEX(name) I_##name,
    enum Index { LEXQUILL_IMAGE_NAMES(LEXQUILL_IMAGE_INDEX) COUNT };
#undef LEXQUILL_IMAGE_INDEX

#define LEXQUILL_IMAGE_ACCESSOR(name) \
    static const ui::Image& name() { return Get(I_##name); }
    LEXQUILL_IMAGE_NAMES(LEXQUILL_IMAGE_ACCESSOR)
#undef LEXQUILL_IMAGE_ACCESSOR

    static int GetCount() { return COUNT; }
    static const char* GetName(int i);
    // -1 when no image has this name.
    static int Find(const std::string& name);
    // The whole list is drawn once, on the first call from any thread.
    static const ui::Image& Get(int i);
};
