# Find and replace end to end, sourced by run_gui_tests.sh (uses the helpers
# of gui_lib.sh):
# File > Open a fixture, Edit > Find and Replace, a contains-replace of "foo"
# by "bar" answered Yes, File > Save under a new name, and the saved bytes
# compared with the expected file.

fr_fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../files" && pwd)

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
    click_in_dialog 40 122  # the search field
    xdotool type --delay 20 "foo"
    click_in_dialog 40 168  # the replace field
    xdotool type --delay 20 "bar"
    click_in_dialog 296 223  # Find/Replace
    if focus_dialog "mylexquillplus"; then
        shot find-replace-question
        ok "find and replace: the report asks ($shots/find-replace-question.png)"
        xdotool key Return
        wait_for 10 window_gone "mylexquillplus"
    else
        not_ok "find and replace: the report asks"
    fi
    dialog=$finder
    click_in_dialog 146 223  # Close
    check "find and replace: Close ends the dialog" wait_for 10 window_gone "Find and Replace"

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
