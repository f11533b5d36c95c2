#!/usr/bin/env bash
# A translator's day on one real program (either build) under a private Xvfb:
#   tests/gui/translators_day.sh path/to/mylexquillplus
# Open a language file, filter its rows and close the filter, find and replace
# in the translations, merge a second language file, export the list for the
# machine translation, translate it with sed, merge it back, save under a new
# name, quit; the saved bytes must equal tests/files/day/expected.tr (the
# editor test TranslatorsDayTest runs the same day on the headless backend).
# Prints "ok - ..." or "not ok - ..." per step; exits non-zero on any failure.
# Screenshots of every step go to <build>/gui-shots/day-<program folder>/.
set -uo pipefail

if [ ! -x "${1:-}" ]; then
    echo "not ok - ${1:-(none)} is not an executable program"
    exit 1
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$(basename "$(dirname "$binary")")
shots=${GUI_SHOTS:-$(dirname "$(dirname "$binary")")/gui-shots/day-$name}
day=$(cd "$(dirname "$0")/../files/day" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/gui_lib.sh"

# The program runs from a copy in the working folder, beside the fixtures:
# its name turns on Merge and the machine-list items, and the choosers start there.
work=$tmp/day
mkdir -p "$work"
cp "$day/day.tr" "$day/merge.tr" "$work/"
cp "$binary" "$work/mylexquillplus"
binary=$work/mylexquillplus

# [SECTION] Waiting for the program

# True when the program shows no window but the main one (no chooser, message
# box or progress window left).
only_main_window() {
    local shown
    shown=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '.' 2>/dev/null)
    [ "$shown" = "$window" ]
}

# The grid's area: below the menu strip, above the bottom strip.
grid_area() { echo "$((win_w - 16))x$((win_h - 80))+$((win_x + 8))+$((win_y + 26))"; }

# True when the grid looks as in the screenshot $1 (or, with "!", unlike it).
grid_like() {
    import -window root "$tmp/grid.png"
    (($(pixels_changed "$1" "$tmp/grid" "$(grid_area)") == 0))
}
grid_unlike() { ! grid_like "$1"; }

# Waits for a file to be written and the program to be back at its main window.
written() { [ -s "$1" ] && only_main_window; }

# [SECTION] The day

step_start() {
    cd "$work" || return 1
    start_app
    if ! wait_app_window "$title"; then
        not_ok "the main window appears"
        return 1
    fi
    ok "the main window appears"
    read_geometry
    wait_for 5 main_settled
    shot 01-start
}

step_open() {
    menu_pick 18 Up Up Up Up Return  # Open language file (.tr), fourth from the end
    if ! focus_dialog Open; then
        not_ok "File > Open language file (.tr) shows the chooser"
        return 1
    fi
    shot 02-open-chooser
    check "File > Open language file (.tr): day.tr is chosen" choose_file Open 0 day.tr
    check "the grid shows the file's entries" wait_for 10 grid_unlike 01-start
    wait_for 5 main_settled
    shot 03-opened
}

# The open button fills the bottom-right corner (26 x 26, 5 from the right, 1 from
# the bottom); open, the bar's close button spans 530..556 from the right edge.
step_filter() {
    focus_main
    click_at $((win_w - 18)) $((win_h - 14))
    wait_for 5 main_settled
    shot 04-filter-open
    xdotool type --delay 20 "window"
    xdotool key Return
    check "the filter \"window\" hides rows" wait_for 10 grid_unlike 03-opened
    wait_for 5 main_settled
    shot 05-filtered
    click_at $((win_w - 543)) $((win_h - 14))
    check "closing the filter shows every row again" wait_for 10 grid_like 03-opened
    shot 06-filter-closed
}

step_find_replace() {
    menu_pick 58 Down Return  # Find and Replace, the Edit menu's first item
    if ! focus_dialog "Find and Replace"; then
        not_ok "Edit > Find and Replace opens the dialog"
        return 1
    fi
    ok "Edit > Find and Replace opens the dialog"
    local finder=$dialog
    click_in_dialog 40 122  # "Search for"
    xdotool type --delay 20 "fenster"
    click_in_dialog 40 168  # "and replace..."
    xdotool type --delay 20 "Dialog"
    shot 07-find-replace
    click_in_dialog 296 223  # Find/Replace
    if focus_dialog mylexquillplus; then
        shot 08-find-replace-question
        xdotool key Return  # Yes
        check "the question about the replacements is answered Yes" wait_for 10 window_gone mylexquillplus
    else
        not_ok "Find/Replace asks whether to keep the replacements"
    fi
    dialog=$finder
    click_in_dialog 146 223  # Close
    check "Close ends the find-and-replace dialog" wait_for 10 only_main_window
    wait_for 5 main_settled
    shot 09-replaced
}

step_merge() {
    menu_pick 18 Up Up Return  # Merge language file (.tr), second from the end
    if ! focus_dialog mylexquillplus; then
        not_ok "File > Merge language file (.tr) asks first"
        return 1
    fi
    shot 10-merge-question
    xdotool key Return  # Yes: "A merge cannot be undone..."
    if ! focus_dialog Open; then
        not_ok "after Yes, the merge shows the chooser"
        return 1
    fi
    check "File > Merge language file (.tr): merge.tr is chosen" choose_file Open 0 merge.tr
    wait_for 10 only_main_window
    wait_for 5 main_settled
    shot 11-merged
}

step_export() {
    menu_pick 18 Down Down Return  # Save as txt file for google translate, the second item
    if ! focus_dialog "Save List for google translation"; then
        not_ok "File > Save as txt file for google translate shows the chooser"
        return 1
    fi
    shot 12-export-chooser
    choose_file "Save List for google translation" 0 list.txt
    check "the exported list holds every master text" wait_for 10 written "$work/list.txt"
    check "the exported list is as expected" cmp "$work/list.txt" "$day/list.txt"
    # The translation service: every line translated, blanks put into escapes.
    sed -f "$day/service.sed" "$work/list.txt" >"$work/translated.txt"
    check "the translated list is as expected" cmp "$work/translated.txt" "$day/translated.txt"
}

step_merge_list() {
    menu_pick 18 Down Return  # Merge txt file of google translation, the first item
    if ! focus_dialog "Select google translation File"; then
        not_ok "File > Merge txt file of google translation shows the chooser"
        return 1
    fi
    shot 13-merge-list-chooser
    # The chooser starts as the export left it, proposing list.txt.
    check "File > Merge txt file of google translation: translated.txt is chosen" \
        choose_file_over "Select google translation File" translated.txt
    # A list whose length does not fit would be refused with a message box.
    check "the translated list is merged without a message" wait_for 10 only_main_window
    wait_for 5 main_settled
    shot 14-list-merged
}

step_save() {
    menu_pick 18 Up Up Up Return  # Save language file (.tr), third from the end
    if ! focus_dialog "Save Language file .*"; then
        not_ok "File > Save language file (.tr) shows the chooser"
        return 1
    fi
    shot 15-save-chooser
    # The chooser proposes day.tr: its six characters give way to the new name.
    choose_file "Save Language file .*" 6 DE-DE.UTF-8.tr
    if wait_for 10 written "$work/DE-DE.UTF-8.tr" && cmp "$work/DE-DE.UTF-8.tr" "$day/expected.tr"; then
        ok "the saved DE-DE.UTF-8.tr equals expected.tr byte for byte"
    else
        not_ok "the saved DE-DE.UTF-8.tr equals expected.tr byte for byte"
        [ -f "$work/DE-DE.UTF-8.tr" ] && diff <(cat -A "$day/expected.tr") <(cat -A "$work/DE-DE.UTF-8.tr") | sed 's/^/# /'
        ls "$work" | sed 's/^/# in the folder: /'
    fi
    shot 16-saved
}

# Everything is saved, so File > Quit asks nothing.
step_quit() {
    menu_pick 18 Up Return
    if wait_for 10 app_exited; then
        wait "$app_pid"
        local status=$?
        app_pid=
        check "File > Quit ends the program with status 0 (is $status)" test "$status" = 0
    else
        not_ok "File > Quit ends the program without asking"
    fi
}

# [SECTION] Main

mkdir -p "$shots"
rm -f "$shots"/*.png
echo "# $1; screenshots in $shots"
if ! start_xvfb; then
    echo "not ok - Xvfb starts"
    exit 1
fi
echo "# display $DISPLAY"
step_start && step_open && step_filter && step_find_replace && step_merge && step_export &&
    step_merge_list && step_save && step_quit
echo "# $checks checks, $failures failed"
((failures == 0))
