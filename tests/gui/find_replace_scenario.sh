# Find and replace end to end, sourced by run_gui_tests.sh (uses its helpers;
# its own are named fr_...):
# File > Open a fixture, Edit > Find and Replace, a contains-replace of "foo"
# by "bar" answered Yes, File > Save under a new name, and the saved bytes
# compared with the expected file.

fr_fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../files" && pwd)

# Waits for a window of the program titled $1 and gives it the focus; sets $dialog.
fr_focus_dialog() {
    local saved=$window
    if ! wait_for 10 find_window "$1"; then
        window=$saved
        return 1
    fi
    dialog=$window
    window=$saved
    xdotool windowfocus --sync "$dialog" 2>/dev/null
}

fr_dialog_gone() { ! xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" >/dev/null 2>&1; }

# In the focused file chooser titled $1: removes $2 characters from the end of
# its name, types $3 and presses Return until the chooser goes (GTK's first
# Return may only take the completion it offers).
fr_choose_file() {
    xdotool key End
    (($2 > 0)) && xdotool key --repeat "$2" --delay 30 BackSpace
    xdotool type --delay 30 -- "$3"
    local try
    for try in 1 2 3; do
        xdotool key Return
        wait_for 3 fr_dialog_gone "$1" && return 0
    done
    return 1
}

# Clicks at (x, y) inside the window $dialog.
fr_click_in_dialog() {
    local geometry x y
    geometry=$(xdotool getwindowgeometry "$dialog") || return 1
    x=$(sed -n 's/.*Position: \([0-9-]*\),.*/\1/p' <<<"$geometry")
    y=$(sed -n 's/.*Position: [0-9-]*,\([0-9-]*\).*/\1/p' <<<"$geometry")
    xdotool mousemove --sync $((x + $1)) $((y + $2)) click 1
}

# True when two screenshots in a row show the main window alike.
fr_screen_settled() {
    shot settle-a
    shot settle-b
    (($(pixels_changed settle-a settle-b "${win_w}x${win_h}+$win_x+$win_y") == 0))
}

# True when something opened below the menu title at x (since fr_screen_settled).
fr_menu_opened() {
    shot menu-open
    (($(pixels_changed settle-b menu-open "60x40+$((win_x + $1 - 10))+$((win_y + 24))") > 0))
}

# Opens the menu at x of the strip and picks an item with keys ("Up Up Return").
fr_menu_pick() {
    local x=$1
    shift
    focus_main
    wait_for 5 fr_screen_settled
    click_at "$x" 10
    wait_for 5 fr_menu_opened "$x" || return 1
    xdotool key "$@"
}

scenario_find_replace() {
    # The program runs from a copy beside the fixture: the Open chooser starts
    # in the program's folder and the Save chooser in the opened file's.
    local work=$tmp/find-replace
    mkdir -p "$work"
    cp "$fr_fixtures/find-replace.tr" "$work/find-replace.tr"
    cp "$binary" "$work/mylexquillplus"
    local binary=$work/mylexquillplus
    start_app
    if ! wait_for 20 find_window "$title"; then
        not_ok "find and replace: the main window appears"
        return 1
    fi
    read_geometry

    # File > Open language file (.tr): fourth item from the end.
    fr_menu_pick 18 Up Up Up Up Return
    if ! fr_focus_dialog "Open"; then
        not_ok "find and replace: the Open chooser appears"
        return 1
    fi
    check "find and replace: the fixture is chosen" fr_choose_file "Open" 0 "find-replace.tr"

    # Edit > Find and Replace, the first item.
    fr_menu_pick 58 Down Return
    if ! fr_focus_dialog "Find and Replace"; then
        not_ok "find and replace: the dialog opens from the Edit menu"
        return 1
    fi
    ok "find and replace: the dialog opens from the Edit menu"
    local finder=$dialog
    fr_click_in_dialog 40 122  # the search field
    xdotool type --delay 20 "foo"
    fr_click_in_dialog 40 168  # the replace field
    xdotool type --delay 20 "bar"
    fr_click_in_dialog 296 223  # Find/Replace
    if fr_focus_dialog "mylexquillplus"; then
        shot find-replace-question
        ok "find and replace: the report asks ($shots/find-replace-question.png)"
        xdotool key Return
        wait_for 10 fr_dialog_gone "mylexquillplus"
    else
        not_ok "find and replace: the report asks"
    fi
    dialog=$finder
    fr_click_in_dialog 146 223  # Close
    check "find and replace: Close ends the dialog" wait_for 10 fr_dialog_gone "Find and Replace"

    # File > Save language file (.tr): third item from the end.
    fr_menu_pick 18 Up Up Up Return
    if ! fr_focus_dialog "Save Language file .*"; then
        not_ok "find and replace: the Save chooser appears"
        return 1
    fi
    # The name proposed is the opened file's: find-replace.tr becomes find-replace-saved.tr.
    fr_choose_file "Save Language file .*" 3 "-saved.tr"
    check "find and replace: the saved file holds the replacements" \
        wait_for 10 cmp -s "$work/find-replace-saved.tr" "$fr_fixtures/find-replace-saved.tr"

    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}
