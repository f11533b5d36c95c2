# The cell editor and the keyboard focus as a translator meets them, sourced by
# run_gui_tests.sh (uses its helpers; its own are named ce_...). No window is
# handed the focus by xdotool: what is typed goes where the program put the focus.
#  - Open, a name that does not exist, No: the chooser is back with the focus,
#    and the real name typed into it opens the file (one text of 1,100 characters).
#  - The long translation's editor: End, then typed characters show at its end.
#  - The wheel scrolls the edited row out of view: no editor stays in the view;
#    a typed character brings the row back.
#  - Find and Replace takes the keyboard focus as it opens, and a click into
#    one of its fields after one into the main window gives it the focus again.

ce_fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../files" && pwd)

# The grid starts 5 pixels in and 25 down, under a 26-pixel header; rows are 26
# high; the translation column starts 755 pixels into the grid.
ce_row_y() { echo $((25 + 26 + 26 * $1)); }
ce_translation_x=$((5 + 755))

# Unique colours in a rectangle (width, height, x, y in the main window) of shot $1.
ce_colours_in() {
    convert "$shots/$1.png" -crop "$2x$3+$((win_x + $4))+$((win_y + $5))" +repage -format %k info: 2>/dev/null ||
        echo 0
}

ce_rows_loaded() {
    shot cell-loaded
    (($(ce_colours_in cell-loaded 300 14 12 $(($(ce_row_y 0) + 6))) > 1))
}

# The right end of row 0's translation editor differs between two shots.
ce_end_changed() {
    shot "$2"
    (($(pixels_changed "$1" "$2" "80x18+$((win_x + ce_translation_x + 755 - 100))+$((win_y + $(ce_row_y 0) + 4))") > 0))
}

# The translation cell of the first row in view shows its short text only: no
# editor of another row lies over it.
ce_no_editor_in_view() {
    shot cell-scrolled
    (($(ce_colours_in cell-scrolled 400 16 $((ce_translation_x + 150)) $(($(ce_row_y 0) + 5))) == 1))
}

# Row 0's master cell shows as it did in shot $1: the row is back at the top.
ce_row0_back() {
    shot cell-back
    (($(pixels_changed "$1" cell-back "700x16+$((win_x + 10))+$((win_y + $(ce_row_y 0) + 5))") == 0))
}

# The region (width, height, x, y in the dialog) differs between two shots.
ce_dialog_changed() {
    local geometry x y
    geometry=$(xdotool getwindowgeometry "$dialog") || return 1
    x=$(sed -n 's/.*Position: \([0-9-]*\),.*/\1/p' <<<"$geometry")
    y=$(sed -n 's/.*Position: [0-9-]*,\([0-9-]*\).*/\1/p' <<<"$geometry")
    shot "$6"
    (($(pixels_changed "$5" "$6" "$1x$2+$((x + $3))+$((y + $4))") > 0))
}

scenario_cell_editor() {
    if ! start_copy "$tmp/cell-editor" "$ce_fixtures/long-texts.tr"; then
        not_ok "cell editor: the main window appears"
        return 1
    fi
    # File > Open language file (.tr): Merge txt, Save as txt, (separator), Create, Open.
    click_at 18 10
    wait_for 5 menu_shows File 18
    xdotool key Down Down Down Down Return
    if ! wait_for 10 find_chooser Open; then
        not_ok "cell editor: the Open chooser appears"
        return 1
    fi
    # Typed from "/", the path goes into GTK's location field (other characters
    # start its search).
    wait_for 5 screen_settled
    xdotool type --delay 20 "$tmp/cell-editor/missing.tr"
    wait_for 5 screen_settled
    xdotool key Return
    if ! wait_for 10 find_window mylexquillplus; then
        shot cell-no-question
        not_ok "cell editor: a name that does not exist is asked about ($shots/cell-no-question.png)"
        return 1
    fi
    # Escape answers No.
    wait_for 5 screen_settled
    xdotool key Escape
    wait_for 10 window_gone mylexquillplus
    shot cell-after-no
    check "cell editor: after No the chooser has the keyboard focus again ($shots/cell-after-no.png)" \
        wait_for 5 focus_is "$chooser"
    xdotool key ctrl+a
    xdotool type --delay 30 "$tmp/cell-editor/long-texts.tr"
    return_until_gone Open
    if ! wait_for 10 ce_rows_loaded; then
        not_ok "cell editor: the file typed into the chooser after No opens ($shots/cell-loaded.png)"
        return 1
    fi
    ok "cell editor: the file typed into the chooser after No opens"

    # Row 0's translation holds 1,101 characters; a click opens its editor.
    click_at $((ce_translation_x + 300)) $(($(ce_row_y 0) + 13))
    wait_for 5 screen_settled
    xdotool key End
    wait_for 5 screen_settled
    shot cell-end
    xdotool type --delay 30 XYZ
    check "cell editor: End, then typed characters show at the end of a long text ($shots/cell-end-typed.png)" \
        wait_for 5 ce_end_changed cell-end cell-end-typed

    # Six notches of the wheel scroll 18 rows: row 0 leaves the view.
    xdotool mousemove $((win_x + 400)) $((win_y + 300)) click --repeat 6 5
    wait_for 5 screen_settled
    check "cell editor: an editor scrolled out of view shows nowhere ($shots/cell-scrolled.png)" \
        wait_for 5 ce_no_editor_in_view
    xdotool type Q
    check "cell editor: a character typed then brings the edited row back ($shots/cell-back.png)" \
        wait_for 5 ce_row0_back cell-end-typed
    xdotool key Return

    # Edit > Find and Replace: the dialog takes the focus as it opens.
    click_at 58 10
    wait_for 5 menu_shows Edit 58
    xdotool key Down Return
    if ! wait_for 10 find_chooser "Find and Replace"; then
        not_ok "cell editor: Edit > Find and Replace opens the dialog"
        return 1
    fi
    dialog=$chooser
    check "cell editor: Find and Replace has the keyboard focus as it opens" wait_for 5 focus_is "$dialog"
    # The search field spans y 109..135 of the dialog, the replace field 155..181.
    wait_for 5 screen_settled
    shot cell-find-open
    click_in_dialog 100 122
    xdotool type --delay 30 Wort
    check "cell editor: typed into the clicked search field ($shots/cell-find-typed.png)" \
        wait_for 5 ce_dialog_changed 300 20 10 112 cell-find-open cell-find-typed
    # A click into the main window, then one into the dialog's replace field.
    click_at 400 300
    click_in_dialog 100 168
    wait_for 5 screen_settled
    shot cell-find-clicked
    xdotool type --delay 30 Word
    check "cell editor: a click into a Find and Replace field gives it the focus ($shots/cell-find-replace.png)" \
        wait_for 5 ce_dialog_changed 300 20 10 158 cell-find-clicked cell-find-replace
    # "Close" spans x 86..206, y 210..236 of the dialog.
    click_in_dialog 146 223
    wait_for 10 chooser_gone "Find and Replace"

    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}
