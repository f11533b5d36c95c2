# Find and replace end to end, sourced by run_gui_tests.sh (uses the helpers
# of gui_lib.sh):
# File > Open a fixture, Edit > Find and Replace, a contains-replace of "foo"
# by "bar" answered Yes, File > Save under a new name, and the saved bytes
# compared with the expected file.

fr_fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../files" && pwd)

# Screenshot $1 of the screen; sets fr_x, fr_y to the dialog's position.
fr_dialog_shot() {
    local geometry
    geometry=$(xdotool getwindowgeometry "$dialog") || return 1
    fr_x=$(sed -n 's/.*Position: \([0-9-]*\),.*/\1/p' <<<"$geometry")
    fr_y=$(sed -n 's/.*Position: [0-9-]*,\([0-9-]*\).*/\1/p' <<<"$geometry")
    shot "$1"
}

# Pixels that differ between two shots in the dialog's description lines: the
# warning line and "Search for".
fr_label_change() {
    echo $(($(pixels_changed "$1" "$2" "370x30+$((fr_x + 5))+$((fr_y + 5))") +
        $(pixels_changed "$1" "$2" "370x18+$((fr_x + 5))+$((fr_y + 90))")))
}

fr_labels_as_before() {
    fr_dialog_shot find-replace-labels-after
    (($(fr_label_change find-replace-labels-before find-replace-labels-after) == 0))
}

fr_x=0
fr_y=0
scenario_find_replace() {
    # The program runs from a copy beside the fixture: the Open chooser starts
    # in the program's folder and the Save chooser in the opened file's.
    local work=$tmp/find-replace
    if ! start_copy "$work" "$fr_fixtures/find-replace.tr"; then
        not_ok "find and replace: the main window appears"
        return 1
    fi

    # File > Open language file (.tr): fourth item from the end.
    menu_pick 18 Up Up Up Up Return
    if ! focus_dialog "Open"; then
        not_ok "find and replace: the Open chooser appears"
        return 1
    fi
    check "find and replace: the fixture is chosen" choose_file "Open" 0 "find-replace.tr"

    # Edit > Find and Replace, the first item.
    menu_pick 58 Down Return
    if ! focus_dialog "Find and Replace"; then
        not_ok "find and replace: the dialog opens from the Edit menu"
        return 1
    fi
    ok "find and replace: the dialog opens from the Edit menu"
    local finder=$dialog
    fr_dialog_shot find-replace-labels-before
    wait_for 5 fr_labels_as_before  # drawn in full
    fr_dialog_shot find-replace-labels-before
    click_in_dialog 40 122  # the search field
    xdotool type --delay 20 "foo"
    click_in_dialog 40 168  # the replace field
    xdotool type --delay 20 "bar"
    # Typing leaves the description lines as they were drawn (the warning line
    # and "Search for"): a label drawn again clears its background first.
    if wait_for 3 fr_labels_as_before; then
        ok "find and replace: typing leaves the description lines as they were"
    else
        not_ok "find and replace: typing leaves the description lines as they were ($(fr_label_change \
            find-replace-labels-before find-replace-labels-after) pixels differ, $shots/find-replace-labels-after.png)"
    fi
    click_in_dialog 296 223  # Find/Replace
    if focus_dialog "mylexquillplus"; then
        shot find-replace-question
        ok "find and replace: the report asks ($shots/find-replace-question.png)"
        xdotool key Return
        wait_for 10 window_gone "mylexquillplus"
        if wait_for 5 focus_is "$finder"; then ok "find and replace: the dialog has the focus again after the report"
        else shot find-replace-focus; not_ok "find and replace: the dialog has the focus again after the report ($shots/find-replace-focus.png)"; fi
    else
        not_ok "find and replace: the report asks"
    fi
    dialog=$finder
    click_in_dialog 146 223  # Close
    check "find and replace: Close ends the dialog" wait_for 10 window_gone "Find and Replace"
    if wait_for 5 has_focus; then ok "find and replace: the main window has the focus again after the dialog"
    else shot find-replace-closed; not_ok "find and replace: the main window has the focus again after the dialog ($shots/find-replace-closed.png)"; fi

    # File > Save language file (.tr): third item from the end.
    menu_pick 18 Up Up Up Return
    if ! focus_dialog "Save Language file .*"; then
        not_ok "find and replace: the Save chooser appears"
        return 1
    fi
    # The name proposed is the opened file's: find-replace.tr becomes find-replace-saved.tr.
    choose_file "Save Language file .*" 3 "-saved.tr"
    check "find and replace: the saved file holds the replacements" \
        wait_for 10 cmp -s "$work/find-replace-saved.tr" "$fr_fixtures/find-replace-saved.tr"

    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}
