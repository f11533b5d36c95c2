#!/usr/bin/env bash
# GUI tests of one real program (either build) under a private Xvfb:
#   tests/gui/run_gui_tests.sh path/to/mylexquillplus
# Drives the program with xdotool only and checks what X shows (window
# geometry, pixels of screenshots), so it runs against both toolkits.
# Screenshots go to $GUI_SHOTS, else to <build>/gui-shots/<program folder>/.
# Prints "ok - ..." or "not ok - ..." per check; exits non-zero on any failure.
# Waits poll every 50 ms up to a deadline; there are no fixed sleeps.
set -uo pipefail

binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$(basename "$(dirname "$binary")")
shots=${GUI_SHOTS:-$(dirname "$(dirname "$binary")")/gui-shots/$name}
fixtures=$(cd "$(dirname "$0")/../files" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/gui_lib.sh"

placed_fixture=$(dirname "$binary")/gui-test-$$.tr
saved_file=$(dirname "$binary")/gui-saved-$$.tr
cleanup() {
    rm -f "$placed_fixture" "$saved_file"
    gui_cleanup
}
trap cleanup EXIT

# [SECTION] Scenarios

scenario_start() {
    local started=$(date +%s%N)
    start_app
    if ! wait_app_window "$title"; then
        not_ok "the main window \"$title\" appears"
        return 1
    fi
    echo "# start-up to mapped window: $((($(date +%s%N) - started) / 1000000)) ms"
    ok "the main window \"$title\" appears"
    # The window takes the work area less 200 pixels each side and 40 above, 160 below.
    read_geometry
    check "window at 200,40 (is $win_x,$win_y)" test "$win_x,$win_y" = "200,40"
    check "window size $((screen_w - 400))x$((screen_h - 200)) (is ${win_w}x$win_h)" \
        test "${win_w}x$win_h" = "$((screen_w - 400))x$((screen_h - 200))"
    wait_for 5 xdotool search --all --onlyvisible --pid "$app_pid" --name "^$title\$" >/dev/null
    shot start
    ok "screenshot of the start screen ($shots/start.png)"
}

# Opens each sub-menu of the strip (216 pixels wide, top left) and checks that
# something appeared below the strip; Escape closes it again.
scenario_menus() {
    local entry x changed
    for entry in File:18 Edit:58 Options:110; do
        x=${entry#*:}
        entry=${entry%%:*}
        focus_main
        click_at "$x" 10
        # The open menu changes the pixels under its title.
        wait_for 5 menu_shows "$entry" "$x"
        shot "menu-$entry"
        changed=$(pixels_changed start "menu-$entry" "60x40+$((win_x + x - 10))+$((win_y + 24))")
        if [ "$entry" = Edit ] || ((changed > 0)); then
            # The Edit menu is empty before a file is loaded in a build without Advanced.
            ok "menu $entry opens ($shots/menu-$entry.png)"
        else
            not_ok "menu $entry opens: nothing appeared below the strip"
        fi
        xdotool key Escape
        wait_for 5 menu_gone "$entry"
    done
}

menu_shows() {
    shot "menu-$1"
    (($(pixels_changed start "menu-$1" "60x40+$((win_x + $2 - 10))+$((win_y + 24))") > 0))
}

menu_gone() {
    import -window root "$tmp/now.png"
    (($(pixels_changed start "$tmp/now" "${win_w}x$((win_h / 2))+$win_x+$((win_y + 22))") == 0))
}

scenario_escape_keeps_window() {
    focus_main
    xdotool key Escape
    # A menu opening afterwards shows that the program has handled the Escape.
    click_at 18 10
    wait_for 5 menu_shows File 18
    xdotool key Escape
    wait_for 5 menu_gone File
    check "Escape does not close the main window" find_window "$title"
}

# File > Quit through the keyboard: the File menu opens by mouse, Up wraps to
# its last item, Quit. Nothing is modified, so nothing is asked.
scenario_quit() {
    focus_main
    click_at 18 10
    wait_for 5 menu_shows File 18
    xdotool key Up Return
    if wait_for 10 app_exited; then
        wait "$app_pid"
        local status=$?
        app_pid=
        check "File > Quit ends the program with status 0 (is $status)" test "$status" = 0
        if grep -qiE "critical|warning|assertion|error" "$tmp/app.err"; then
            not_ok "the program wrote no warnings:"
            sed 's/^/# /' "$tmp/app.err" | head -20
        else
            ok "the program wrote no warnings"
        fi
    else
        not_ok "File > Quit ends the program"
    fi
}

# Completion in the chooser may still be at work after typing: Return is sent
# once the screen has stopped changing, and once more if the chooser stays.
# The chooser starts in the program's folder, and the name is typed as it stands:
# a chooser showing a file list opens its location field on typing; a name
# typed into the name field is taken relative to the chooser's folder.
choose_name() {
    wait_for 5 screen_settled
    xdotool type --delay 20 "$1"
    wait_for 5 screen_settled
    xdotool key Return
    wait_for 3 chooser_gone "$2" && return 0
    wait_for 5 screen_settled
    xdotool key Return
}

# True when the screen looks the same as at the previous call.
screen_settled() {
    import -window root "$tmp/settle.png"
    local same=1
    [ -f "$tmp/settled.png" ] && (($(pixels_changed "$tmp/settle" "$tmp/settled" "${screen_w}x$screen_h+0+0") == 0)) && same=0
    mv "$tmp/settle.png" "$tmp/settled.png"
    return $same
}

chooser=
find_chooser() {
    chooser=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$chooser" ]
}
chooser_gone() { ! find_chooser "$1"; }

# File > Open language file (.tr) through the real file chooser: the grid then
# shows the file's entries. The fixture is put beside the program, where the
# chooser starts before any file is open, and removed at the end.
scenario_open_fixture() {
    cp "$fixtures/markers.tr" "$placed_fixture"
    focus_main
    click_at 18 10
    wait_for 5 menu_shows File 18
    # Merge txt, Save as txt, (separator), Create, Open.
    xdotool key Down Down Down Down Return
    if ! wait_for 10 find_chooser Open; then
        not_ok "File > Open language file (.tr) shows a file chooser titled Open"
        xdotool key Escape
        return 1
    fi
    ok "File > Open language file (.tr) shows a file chooser titled Open"
    wait_for 5 focus_is "$chooser"
    shot open-chooser
    choose_name "$(basename "$placed_fixture")" Open
    if ! wait_for 10 chooser_gone Open; then
        shot open-chooser-stuck
        not_ok "the file chooser closes after a file is chosen"
        return 1
    fi
    ok "the file chooser closes after a file is chosen"
    # The first data row (below the 26-pixel header) now holds text.
    check "the grid shows the file's entries" wait_for 5 first_row_filled
    shot opened
}

first_row_filled() {
    import -window root "$tmp/now.png"
    (($(pixels_changed start "$tmp/now" "700x20+$((win_x + 8))+$((win_y + 25 + 28))") > 0))
}

# Edit > Find and Replace opens its dialog (380 x 240) over the main window;
# its Close button closes it.
scenario_find_replace_dialog() {
    focus_main
    click_at 58 10
    wait_for 5 menu_shows Edit 58
    xdotool key Down Return
    if ! wait_for 10 find_chooser "Find and Replace"; then
        not_ok "Edit > Find and Replace opens the dialog"
        xdotool key Escape
        return 1
    fi
    ok "Edit > Find and Replace opens the dialog"
    local main=$window
    window=$chooser
    read_geometry
    check "the dialog is 380x240 (is ${win_w}x$win_h)" test "${win_w}x$win_h" = 380x240
    shot find-replace
    # "Close" spans x 86..206, y 210..236 of the dialog.
    click_at 146 223
    check "its Close button closes the dialog" wait_for 10 chooser_gone "Find and Replace"
    window=$main
    read_geometry
}

scenario_no_display() {
    local status
    DISPLAY=:999 "$binary" >"$tmp/nodisplay.out" 2>"$tmp/nodisplay.err"
    status=$?
    check "without a display: exit status 1 (is $status)" test "$status" = 1
    check "without a display: the error names the display" grep -qi "display" "$tmp/nodisplay.err"
}

# [SECTION] The master column's colours, sorting, moving a row, Ctrl+E

# "r,g,b" of the pixel at (x, y) of the main window in a screenshot.
pixel_at() {
    local x=$((win_x + $2)) y=$((win_y + $3))
    convert "$(shot_file "$1")" -format \
        "%[fx:int(255*p{$x,$y}.r+0.5)],%[fx:int(255*p{$x,$y}.g+0.5)],%[fx:int(255*p{$x,$y}.b+0.5)]" info:
}

# The grid starts 5 pixels in and 25 down, under a 26-pixel header; rows are 26 high.
# Colours are read in the master cell's right half, away from its text.
master_colour() { pixel_at "$1" 600 $((25 + 26 + $2 * 26 + 13)); }

plain=254,254,254
yellow=250,250,36
cyan=220,240,240
tab_green=182,255,162
newline_green=182,255,163
pink=253,201,244

# Checks the master colours of rows 0.. against the list; the shot is taken until it matches.
colours_are() {
    local name=$1; shift
    shot "$name"
    local r=0 colour
    for colour in "$@"; do
        [ "$(master_colour "$name" $r)" = "$colour" ] || return 1
        r=$((r + 1))
    done
}

check_colours() {
    local what=$1 name=$2; shift 2
    if wait_for 5 colours_are "$name" "$@"; then
        ok "$what ($shots/$name.png)"
    else
        local r=0 colour seen=
        for colour in "$@"; do seen="$seen $(master_colour "$name" $r)"; r=$((r + 1)); done
        not_ok "$what: master colours are$seen"
    fi
}

saved_entry() {  # saved_entry file master translation: the entry is in the file
    awk -v m="\"$2\"," -v t="$(printf '\t')\"$3\";" 'prev == m && $0 == t { found = 1 } { prev = $0 } END { exit !found }' "$1"
}

scenario_master_column() {
    # markers.tr in file order: plain, "Name: ", \n, \t, \a, %d, plain.
    check_colours "the master column is coloured by what its texts hold" colours-opened \
        $plain $yellow $newline_green $tab_green $cyan $pink $plain
    focus_main
    click_at 300 38  # the "English" header cell sorts by the master text
    check_colours "a click on the English header sorts the rows" colours-sorted \
        $pink $cyan $tab_green $newline_green $yellow $plain $plain
    # The grid's context menu on row 1: Edit, Move up, Move down.
    xdotool mousemove $((win_x + 300)) $((win_y + 25 + 26 + 26 + 13)) click 3
    wait_for 5 screen_settled
    xdotool key Down Down Down Return
    check_colours "the context menu's Move down moves the row" colours-moved \
        $pink $tab_green $cyan $newline_green $yellow $plain $plain
    # Row 6, "Save", has no translation: a click opens its editor, Ctrl+E copies, Enter accepts.
    click_at $((5 + 755 + 300)) $((25 + 26 + 6 * 26 + 13))
    wait_for 5 screen_settled
    xdotool key ctrl+e
    wait_for 5 screen_settled
    shot ctrl-e
    xdotool key Return
    # File > Save language file (.tr): Merge txt, Save as txt, (separator), Create, Open, Save.
    focus_main
    click_at 18 10
    wait_for 5 menu_shows File 18
    xdotool key Down Down Down Down Down Return
    # The chooser's title, as a pattern for xdotool's search.
    local title='Save Language file \(save as format EN-EN\.UTF-8\.tr'
    if ! wait_for 10 find_chooser "$title"; then
        not_ok "File > Save language file (.tr) shows a file chooser"
        xdotool key Escape
        return 1
    fi
    wait_for 5 focus_is "$chooser"
    shot save-chooser
    # The name field holds the open file's name (with its folder in one build):
    # the name is erased from the end, and the new one typed in its place.
    xdotool key End
    local name=$(basename "$placed_fixture")
    xdotool key --delay 20 $(printf 'BackSpace %.0s' $(seq ${#name}))
    choose_name "$(basename "$saved_file")" "$title"
    shot save-chosen
    check "Ctrl+E copied the master text into the saved translation" wait_for 10 saved_entry "$saved_file" Save Save
    check "the file is saved in the grid's displayed order" \
        test "$(sed -n '2p;5p;8p' "$saved_file" 2>/dev/null | tr '\n' ' ')" = '"%d files", "Column\tvalue", "Bell\a", '
    # The save's progress window closes before the window takes input again.
    wait_for 10 chooser_gone "$title"
    wait_for 5 screen_settled
}

# [SECTION] Main

if [ ! -x "$binary" ]; then
    echo "not ok - $binary is not an executable program"
    exit 1
fi
mkdir -p "$shots"
echo "# $binary; screenshots in $shots"
scenario_no_display
if ! start_xvfb; then
    echo "not ok - Xvfb starts"
    exit 1
fi
echo "# display $DISPLAY"
if scenario_start; then
    scenario_menus
    scenario_escape_keeps_window
    scenario_open_fixture && scenario_find_replace_dialog && scenario_master_column
    scenario_quit
fi
source "$(dirname "${BASH_SOURCE[0]}")/find_replace_scenario.sh"
scenario_find_replace
source "$(dirname "${BASH_SOURCE[0]}")/chooser_scenario.sh"
scenario_chooser
source "$(dirname "${BASH_SOURCE[0]}")/overwrite_scenario.sh"
scenario_overwrite
source "$(dirname "${BASH_SOURCE[0]}")/filter_scenario.sh"
scenario_filter
source "$(dirname "${BASH_SOURCE[0]}")/window_scenario.sh"
scenario_window
source "$(dirname "${BASH_SOURCE[0]}")/typed_text_scenario.sh"
scenario_typed_text
source "$(dirname "${BASH_SOURCE[0]}")/cell_editor_scenario.sh"
scenario_cell_editor
echo "# $checks checks, $failures failed"
((failures == 0))
