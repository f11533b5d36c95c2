# Text typed into a cell and not yet accepted, sourced by run_gui_tests.sh (uses
# the helpers of gui_lib.sh; its own are named tt_...): filter-rows.tr is
# opened, "XYZ" typed at the end of the first translation, and the window's
# close box pressed without Return or Tab: the question comes, and Cancel keeps
# the window and the typed text. With "Allow edit master", a master text typed
# into and left with Tab shows its new text at once. The close box again, Yes,
# and the saved file holds both texts.

tt_fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../files" && pwd)

# The right end of the dark pixels (text) in a 14-pixel strip, width $4, at
# x $2, y $3 of the main window in screenshot $1; 0 for none.
tt_text_right() {
    local box w x
    box=$(convert "$shots/$1.png" -crop "$4x14+$((win_x + $2))+$((win_y + $3))" +repage -colorspace Gray \
        -threshold 50% -format "%@" info: 2>/dev/null)
    [[ $box =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+ ]] || { echo 0; return; }
    w=${BASH_REMATCH[1]} x=${BASH_REMATCH[2]}
    ((w < $4 - 1)) && echo $((x + w)) || echo 0
}

# Rows start below the 26-pixel header at y 25 + 26; the translation column
# begins near the middle (the grid is 5 pixels in, two equal columns): its
# strip starts a little before, where only light grid lines are.
tt_row_y() { echo $((25 + 26 + 26 * $1)); }
tt_translation_x() { echo $((5 + (win_w - 10) / 2 - 10)); }
tt_translation_right() { tt_text_right "$1" "$(tt_translation_x)" $(($(tt_row_y 0) + 6)) 400; }
tt_master_right() { tt_text_right "$1" 12 $(($(tt_row_y 1) + 6)) 400; }

# Takes screenshot $1 once the main window has stopped changing.
tt_settled_shot() {
    rm -f "$tmp/settled.png"
    wait_for 5 main_settled
    shot "$1"
}

# The question titled with the program's name is shown (sets $dialog).
tt_question() { focus_dialog mylexquillplus; }

scenario_typed_text() {
    local work=$tmp/typed
    if ! start_copy "$work" "$tt_fixtures/filter-rows.tr"; then
        not_ok "typed text: the main window appears"
        return 1
    fi
    menu_pick 18 Up Up Up Up Return  # File > Open language file (.tr)
    if ! focus_dialog "Open" || ! choose_file "Open" 0 "filter-rows.tr"; then
        not_ok "typed text: the fixture opens"
        return 1
    fi
    menu_pick 110 Up Return  # Options > Allow edit master, the last item
    tt_settled_shot typed-opened

    # One click on the first translation opens its editor; XYZ goes after "erste".
    focus_main
    click_at $(($(tt_translation_x) + 100)) $(($(tt_row_y 0) + 13))
    wait_for 5 main_settled
    xdotool type --delay 30 XYZ
    tt_settled_shot typed-xyz
    local opened typed
    opened=$(tt_translation_right typed-opened)
    typed=$(tt_translation_right typed-xyz)
    check "typed text: XYZ shows in the editor (text ends at $opened, then at $typed; $shots/typed-xyz.png)" \
        test "$typed" -gt $((opened + 15))

    close_box "$window"
    if tt_question; then
        shot typed-question
        ok "typed text: the close box asks about the typed text ($shots/typed-question.png)"
        xdotool key Escape  # Cancel
        check "typed text: Cancel closes the question" wait_for 10 window_gone mylexquillplus
    else
        shot typed-question
        not_ok "typed text: the close box asks about the typed text ($shots/typed-question.png)"
    fi
    if ! wait_for 2 find_window "$title"; then
        not_ok "typed text: after Cancel the window stays"
        return 1
    fi
    ok "typed text: after Cancel the window stays"
    tt_settled_shot typed-cancelled
    local kept
    kept=$(tt_translation_right typed-cancelled)
    check "typed text: after Cancel the typed text stays (text ends at $kept, typed at $typed; $shots/typed-cancelled.png)" \
        test "$kept" -ge $((typed - 3)) -a "$kept" -le $((typed + 3))

    # The second master text, typed into and left with Tab, shows its new text.
    focus_main
    click_at 300 $(($(tt_row_y 1) + 13))
    wait_for 5 main_settled
    xdotool type --delay 30 QQQ
    xdotool key Tab
    tt_settled_shot typed-master-tab
    local before after
    before=$(tt_master_right typed-opened)
    after=$(tt_master_right typed-master-tab)
    check "typed text: a master text left with Tab shows its new text (text ends at $before, then at $after; $shots/typed-master-tab.png)" \
        test "$after" -gt $((before + 15))

    # The close box again; Yes saves under a new name and the program ends.
    close_box "$window"
    if tt_question; then
        xdotool key Return  # Yes, the default button
        if focus_dialog "Save Language file .*" && choose_file "Save Language file .*" 3 "-saved.tr"; then
            check "typed text: after Yes and the save the program ends" wait_for 10 app_exited
            check "typed text: the saved file holds the typed translation" \
                grep -q $'^\t"ersteXYZ";$' "$work/filter-rows-saved.tr"
            check "typed text: the saved file holds the edited master text" \
                grep -q '^"keep that one tooQQQ",$' "$work/filter-rows-saved.tr"
        else
            not_ok "typed text: Yes opens the save chooser, which saves"
        fi
    else
        shot typed-question-again
        not_ok "typed text: the close box asks again ($shots/typed-question-again.png)"
    fi
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}
